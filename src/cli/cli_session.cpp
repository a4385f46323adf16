#include "cli/cli_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "catalogue/definition_record.h"
#include "cli/terminal_text.h"
#include "platform/qt/program_folder.h"
#include "store/settings.h"

namespace vantrel {
namespace {

constexpr const char* kDeveloperMarker = "vntfug.dat";
// How long an interrupted command waits for the board to confirm its Stop.
constexpr int kStopPatienceMs = 3000;

}  // namespace

CliSession::CliSession(CliRequest request, const QString& programFolder)
    : request_(std::move(request)),
      sFilePath(FolderWithSeparator(programFolder)),
      log_(request_.quiet || request_.json ? nullptr : stdout, stderr, wording_),
      window_(QFileInfo(QDir(programFolder).filePath(QString::fromLatin1(kDeveloperMarker))).isFile()),
      port_(programFolder),
      catalogue_(sFilePath, catalogueView_),
      microcode_(sFilePath),
      linkQuestion_(request_.linkOk, stopSignals_.WakeDescriptor()) {
  window_.OnTick([this] { driver_.Tick(); });
  window_.OnPanelEnabled([this] { QTimer::singleShot(0, [this] { CheckIdle(); }); });
  // A Stop asked for by Ctrl+C has been confirmed by the board.
  window_.OnClose([this] { Finish(kStatusInterrupted); });
  log_.BeforeWriting([this] { window_.EraseProgress(); });
  cycle_.AddTransaction(romRead_);
  cycle_.AddTransaction(ramTest_);
  cycle_.AddTransaction(reflash_);
  port_.OnBytesReceived([this](std::string_view bytes) { driver_.Received(bytes); });
  port_.OnFailed([this] { driver_.PortLost(); });
  driver_.UseFileDialogs(noFileDialogs_);
  driver_.UseConfirmationDialog(linkQuestion_);
  if (request_.port && !request_.port->device.empty()) {
    port_.UseDevice(QFile::decodeName(QByteArray::fromStdString(request_.port->device)));
  }
  progress_.setInterval(100);
  QObject::connect(&progress_, &QTimer::timeout, [this] {
    if (!cycle_.IsIdle() && romRead_.Parameters().iRomSize > 0) {
      window_.ShowProgress(static_cast<int>(romRead_.Words().size()), romRead_.Parameters().iRomSize, "words");
    }
  });
}

int CliSession::Run() {
  if (stopSignals_.WakeDescriptor() >= 0) {
    stopNotifier_ = std::make_unique<QSocketNotifier>(stopSignals_.WakeDescriptor(), QSocketNotifier::Read);
    QObject::connect(stopNotifier_.get(), &QSocketNotifier::activated, [this] { StopRequested(); });
  }
  QTimer::singleShot(0, [this] { Start(); });
  return QCoreApplication::exec();
}

void CliSession::Start() {
  Effects loaded;
  catalogue_.LoadRomsFile(loaded);
  catalogue_.LoadSortOrderList();
  Apply(loaded);
  // As the window's start-up: the table's damaged lines are logged.
  LoadKnownChips(sFilePath, knownChips_);
  for (const std::string& line : knownChips_.log) log_.AppendLine(line);
  afterRead_.UseKnownChips(knownChips_.rows);
  romRead_.UseKnownChips(knownChips_.rows);
  socketProbe_.UseKnownChips(knownChips_.rows);
  AdminSettings settings;
  LoadAdminFile(sFilePath, static_cast<int>(catalogue_.romDataList().size()), settings);
  ports_.iSerialPort = request_.port && request_.port->comNumber > 0 ? request_.port->comNumber : settings.iSerialPort;
  if (request_.port && !request_.port->device.empty()) wording_.NameDevice(ports_.iSerialPort, request_.port->device);
  StartCommand();
}

void CliSession::Finish(int status) {
  if (finished_) return;
  // A prompt that a request to stop cut short ends its command here: the
  // stop decides how the tool ends.
  if (stopSignals_.Count() > stopsTaken_) return StopRequested();
  if (interrupted_) {
    status = kStatusInterrupted;
    ReportInterruption();
  }
  finished_ = true;
  progress_.stop();
  window_.EraseProgress();
  log_.Flush();
  port_.Close();
  QCoreApplication::exit(status);
}

void CliSession::WhenIdle(std::function<void()> next) {
  whenIdle_ = std::move(next);
  QTimer::singleShot(0, [this] { CheckIdle(); });
}

void CliSession::CheckIdle() {
  if (finished_ || interrupted_ || !whenIdle_) return;
  if (driver_.OpenPending() || !cycle_.IsIdle() || cycle_.InitTestDue() || romReadSeries_.Running()) return;
  progress_.stop();
  window_.EraseProgress();
  std::exchange(whenIdle_, {})();
}

void CliSession::StopRequested() {
  stopSignals_.Drain();
  while (!finished_ && stopsTaken_ < stopSignals_.Count()) {
    ++stopsTaken_;
    Interrupted();
  }
}

// The first Ctrl+C closes as the window's close does: a running command is
// stopped first and the board's answer awaited. The second ends at once.
void CliSession::Interrupted() {
  if (interrupted_) {
    finished_ = true;
    QCoreApplication::exit(kStatusInterrupted);
    return;
  }
  interrupted_ = true;
  window_.EraseProgress();
  if (driver_.CloseQuery()) return Finish(kStatusInterrupted);
  QTimer::singleShot(kStopPatienceMs, [this] { Finish(kStatusInterrupted); });
}

bool CliSession::OpenPort() {
  driver_.Run([this] { return ports_.SetComPort(); });
  // A pending open settles before the session is idle; if it fails, PC
  // Connect finds no board.
  return port_.IsOpen() || driver_.OpenPending();
}

// By display name or file ident; by ROM name alone when one definition has it.
int CliSession::FindChip(const std::string& chip) const {
  const DefinitionList& records = catalogue_.romDataList();
  int byRomName = -1;
  int romNames = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (CalcIdModel(records[i], bSpace) == chip || CalcIdModel(records[i], bHyphen) == chip) {
      return static_cast<int>(i);
    }
    if (records[i].id == chip) {
      byRomName = static_cast<int>(i);
      ++romNames;
    }
  }
  return romNames == 1 ? byRomName : -1;
}

bool CliSession::SelectChip(int index) {
  catalogue_.SetItemIndex(index);
  catalogue_.doRomParams();
  return catalogue_.SelectedRecord() != nullptr;
}

VoltageCheck CliSession::LinkCheck() {
  const std::optional<SelectedChip> chip = catalogue_.Selected();
  linkIgnored_ = false;  // the tool names the position before every read
  linkIgnoredMinus12V_.reset();
  return {&linkIgnored_, &linkIgnoredMinus12V_, chip && chip->bMinus12V};
}

std::optional<bool> CliSession::LinkQuestion::Confirm(std::string_view text) {
  const std::string question(text);
  const std::string position = question.substr(0, question.find('\r'));
  if (linkOk_) {
    WriteMessage(position + " (--link-ok)");
    return false;
  }
  if (CanAsk()) {
    const std::optional<bool> yes = AskYes(ValidUtf8(MessageLines(text)), stopDescriptor_);
    if (yes.value_or(false)) return false;
    if (!yes) return std::nullopt;  // a stop: the session ends as it decides, no refusal to tell
  }
  refusal = position + ": set it, then run again with --link-ok (or answer y on a terminal)";
  WriteMessage(refusal);
  refused = true;
  return std::nullopt;
}


}  // namespace vantrel
