// The commands of vantrel-cli on the session's core objects: each starts what
// the window's button starts and judges the result once the link is idle.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "catalogue/definition_record.h"
#include "cli/chip_report.h"
#include "cli/cli_session.h"
#include "cli/file_probe.h"
#include "cli/terminal_text.h"
#include "microcode/microcode.h"
#include "microcode/reference_words.h"
#include "platform/number_text.h"
#include "platform/qt/program_folder.h"
#include "platform/sha256.h"
#include "platform/text.h"
#include "readout/comparison_import.h"
#include "readout/probe_add.h"
#include "readout/verdict_summary.h"
#include "readout/identify_chip.h"
#include "readout/read_compare.h"
#include "readout/word_export.h"
#include "readout/word_text.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

// Writes the bytes as they are, with no conversion, then a newline. It flushes after each line, so
// a reader on a pipe gets every line as soon as it is made.
void WriteOut(const std::string& utf8Line) {
  std::fwrite(utf8Line.data(), 1, utf8Line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// A row of `known`, in columns wide enough for the table's texts.
std::string KnownChipTableLine(const TextList& columns) {
  // Each column except the last is padded to its width. Columns past the sixth would also stay
  // unpadded. With the seven header texts, "Model" is padded to 6 and "Public image" is left as it
  // is.
  constexpr std::size_t kWidths[] = {6, 12, 18, 10, 5, 18};
  std::string line;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    line += i + 1 < columns.size() && i < std::size(kWidths) ? PadString(columns[i], static_cast<int>(kWidths[i]))
                                                              : columns[i];
  }
  return line;
}

}  // namespace

// List, Identify, AddKnown and Known finish here without the board. Every other command first
// needs all its chips in the catalogue. Import also ends before the port is opened. The board
// commands open the port, and AfterConnect runs once the link is idle.
void CliSession::StartCommand() {
  switch (request_.command) {
    case CliCommand::List: {
      Effects listing;
      catalogue_.doListROMdata(listing);
      Apply(listing);
      return Finish(kStatusDone);
    }
    case CliCommand::Identify: return Finish(Identify());
    case CliCommand::AddKnown: return Finish(AddKnown());
    case CliCommand::Known: return Finish(Known());
    default: break;
  }
  // Chip names come as UTF-8; the catalogue's names are 8-bit text.
  for (std::string& chip : request_.chips) chip = Latin1FromUtf8(chip);
  for (const std::string& chip : request_.chips) {
    // A single unknown chip refuses the whole command, before any chip is read.
    if (FindChip(chip) < 0) return Refuse(kStatusUsage, "no chip '" + chip + "' in the catalogue (see vantrel-cli list)");
  }
  if (request_.command == CliCommand::Import) return Finish(Import());
  // LoadDump has already written why the dump did not load, so this only finishes with the usage
  // status.
  if (request_.command == CliCommand::Verify && !LoadDump()) return Finish(kStatusUsage);
  if (request_.command == CliCommand::Read || request_.command == CliCommand::Verify ||
      request_.command == CliCommand::Checksum) {
    // Known before the board is asked to read, not after the whole read.
    if (request_.output) {
      // For example, a folder that does not exist is refused here, before the board is asked to
      // read.
      if (const std::optional<std::string> why = WhyNotWritable(*request_.output)) {
        return Refuse(kStatusUsage, *request_.output + " cannot be written: " + *why);
      }
    }
    // The question is answered yes in advance, so a read without comparison data does not stop to
    // ask it.
    messages_.Answer(kComparisonMissingRead, true);  // the read goes on without comparison data
    // A series is recorded by its majority, not by each of its reads.
    window_.OnReadFinished([this](const FinishedRead& read) {
      // With --times 1, each successful read is recorded. Otherwise only a read that carries its
      // series' majority is recorded.
      if (read.majority || request_.times == 1) RecordRead(read);
    });
  }
  if (request_.command == CliCommand::Flash) {
    // As the window shows "Re-Flash" only to a developer, and takes the
    // folder's firmware file then.
    if (!window_.DeveloperMode()) {
      return Refuse(kStatusUsage, "flash needs the file vntfug.dat in the program folder, as the window's Re-Flash");
    }
    const QFileInfo given(QFile::decodeName(QByteArray::fromStdString(request_.file)));
    const QFileInfo firmware(QFile::decodeName(QByteArray::fromStdString(fug_.DefaultFirmwarePath())));
    // The canonical paths are compared, so another spelling of the same file still passes. A file
    // that does not exist is refused.
    if (!given.exists() || given.canonicalFilePath() != firmware.canonicalFilePath()) {
      return Refuse(kStatusUsage, "the re-flash takes " + fug_.DefaultFirmwarePath() +
                                      ", as the window's Re-Flash does: copy " + request_.file + " there");
    }
    // With --yes, the question that asks to remove the ROM chips is answered yes in advance.
    // Without it, the flash goes on only where CanAsk allows a question.
    if (request_.yes) {
      messages_.Answer(kRemoveRomsQuestion, true);
    } else if (!CanAsk()) {
      return Refuse(kStatusUsage, "flash needs --yes to confirm that no ROM chip is in the board (or the answer y on a terminal)");
    }
  }
  // A port that does not open ends the command with the board status and whatever trouble was
  // logged.
  if (!OpenPort()) return FailCommand(kStatusBoard, Trouble("the port did not open"));
  WhenIdle([this] { AfterConnect(); });
}

void CliSession::AfterConnect() {
  // An empty firmware version means the PC Connect got no answer, and no command is started.
  if (!cycle_.FirmwareVersion()) return FailCommand(kStatusBoard, Trouble("the board did not answer PC Connect"));
  switch (request_.command) {
    case CliCommand::Read:
    case CliCommand::Verify:
    case CliCommand::Checksum: return ReadNext();
    case CliCommand::RamTest: return RamTestStart();
    case CliCommand::Flash: return FlashStart();
    case CliCommand::Probe: return ProbeStart();
    // Any other command has nothing to do on the board once connected.
    default: return Finish(kStatusDone);
  }
}

// A command the board link did not start: the voltage link refused, a file
// missing, or the port gone.
int CliSession::NotStartedStatus() const {
  // If the link question was refused, or the port is still open, the cause lies on the user's side
  // and the status is usage. If the port has gone, the status is board.
  return linkQuestion_.refused || port_.IsOpen() ? kStatusUsage : kStatusBoard;
}

// A stop is pending if the interrupted flag is set, or if more stop signals have come in than have
// been taken.
bool CliSession::StopPending() const { return interrupted_ || stopSignals_.Count() > stopsTaken_; }

// Both sources are taken, and so cleared, on every call. Shown messages are used only if the log
// held no trouble lines. The lines are joined with newlines, and the otherwise text is returned
// only if both sources were empty.
std::string CliSession::Trouble(std::string_view otherwise) {
  std::vector<std::string> lines = log_.TakeTrouble();
  const std::vector<std::string> shown = messages_.TakeShown();
  if (lines.empty()) lines = shown;
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + MessageLines(line);
  return text.empty() ? std::string(otherwise) : text;
}

void CliSession::FailCommand(int status, const std::string& why) {
  // While a stop is pending, no JSON error line is written; the status is still passed to Finish.
  if (request_.json && !StopPending()) WriteOut(ErrorJson(ValidUtf8(why), status));
  Finish(status);
}

void CliSession::Refuse(int status, const std::string& why) {
  // The message is always written, even in JSON mode, where FailCommand adds the JSON line as
  // well.
  WriteMessage("vantrel-cli: " + why);
  FailCommand(status, why);
}

void CliSession::Report(const ChipReport& report) {
  // The session status is the worst of all chips' statuses. reported_ counts the chips reported so
  // far, in request order.
  status_ = std::max(status_, report.status);
  ++reported_;
  // A verify that read the chip has said all in its summary line, its last.
  if (dump_ && report.read != nullptr && !report.error) return;
  WriteOut(request_.json ? ChipJson(report) : ChipLine(report));
}

void CliSession::ReportUnread(const std::string& chip, int status, const std::string& why) {
  ChipReport report;
  const int index = FindChip(chip);
  // A name that is not in the catalogue is reported as given. A known one is reported by its
  // display name.
  report.chip = ValidUtf8(index < 0 ? chip : CalcIdModel(catalogue_.romDataList()[static_cast<std::size_t>(index)], bSpace));
  report.status = status;
  report.error = ValidUtf8(why);
  Report(report);
}

void CliSession::ReportChipsLeft(int status, const std::string& why) {
  while (reported_ < request_.chips.size()) ReportUnread(request_.chips[reported_], status, why);
}

void CliSession::ReportInterruption() {
  const bool reads = request_.command == CliCommand::Read || request_.command == CliCommand::Verify ||
                     request_.command == CliCommand::Checksum;
  // Once a read command has started a chip, the interruption is reported per chip for the chips
  // left. Otherwise, one error line in JSON mode is all.
  if (reads && nextChip_ > 0) return ReportChipsLeft(kStatusInterrupted, "interrupted");
  if (request_.json) WriteOut(ErrorJson("interrupted", kStatusInterrupted));
}

// Each chip in turn; one that cannot be read is reported with the reason and
// the next goes on, unless the port has gone.
void CliSession::ReadNext() {
  // A pending stop ends the series with the statuses gathered so far.
  if (StopPending()) return Finish(status_);
  if (nextChip_ == request_.chips.size()) {
    // Checksum runs its check after the last chip is read. It keeps the worse of that result and
    // the chips' status.
    return Finish(request_.command == CliCommand::Checksum ? std::max(status_, CheckChecksum()) : status_);
  }
  // The port is checked only after the first chip, since AfterConnect has already seen it answer.
  if (nextChip_ > 0 && !port_.IsOpen()) {
    ReportChipsLeft(kStatusBoard, "the port was lost");
    return Finish(status_);
  }
  // Post-increment: nextChip_ points past this chip from here on, including in the early returns
  // below.
  const std::string chip = request_.chips[nextChip_++];
  // The result is dropped. The call only clears trouble that is older than this chip.
  Trouble({});  // what went wrong before is not this chip's
  // The prompt appears only for a series of chips on a terminal. A stop signal also ends the wait,
  // which is why the stop check follows.
  if (request_.chips.size() > 1 && CanAsk() &&
      !WaitForEnter("Insert " + chip + " and press Enter ", stopSignals_.WakeDescriptor())) {
    if (!StopPending()) ReportChipsLeft(kStatusUsage, "no chip inserted: the input ended");
    return Finish(status_);
  }
  SelectChip(FindChip(chip));
  // A definition with no ROM words is reported, and the series goes on to the next chip.
  if (catalogue_.Selected()->iRomSize <= 0) {
    ReportUnread(chip, kStatusUsage, "its definition has no ROM words to read");
    return ReadNext();
  }
  // Per-chip state is reset, so the previous chip's read, keep refusal or link refusal cannot pass
  // to this one.
  lastRead_.reset();
  keepRefused_ = false;
  linkQuestion_.refused = false;
  const SelectedChip chipParameters = *catalogue_.Selected();
  const VoltageCheck voltWarning = LinkCheck();
  // With --times 3 the series reader runs. Any other count uses the single read.
  if (request_.times == 3) {
    driver_.Run([&] { return romReadSeries_.Start(chipParameters, voltWarning); });
  } else {
    driver_.Run([&] { return romRead_.StartROMread(chipParameters, voltWarning); });
  }
  // If the link is idle right after Run, the read never started. The chip is reported with the
  // reason and the next one follows.
  if (cycle_.IsIdle()) {
    if (StopPending()) return Finish(status_);
    ReportUnread(chip, NotStartedStatus(), linkQuestion_.refused ? linkQuestion_.refusal : Trouble("the read did not start"));
    return ReadNext();
  }
  progress_.start();
  // ReadEnded runs only when the link is idle again.
  WhenIdle([this] { ReadEnded(); });
}

void CliSession::ReadEnded() {
  const DefinitionRecord& record = *catalogue_.SelectedRecord();
  ChipReport report;
  report.chip = ValidUtf8(CalcIdModel(record, bSpace));
  // The flush puts the read's own log lines out before the report about them.
  log_.Flush();  // the read's lines before what is said of them
  // If lastRead_ is empty, RecordRead never ran, so the read did not end with success.
  if (!lastRead_) {
    if (StopPending()) return Finish(status_);
    report.status = kStatusBoard;
    report.error = ValidUtf8(Trouble("the read did not succeed"));
    Report(report);
    return ReadNext();
  }
  report.read = &*lastRead_;
  report.status = lastRead_->verdict.Result() == Outcome::kFail ? kStatusMismatch : kStatusDone;
  // When a dump is given, the comparison with the dump replaces the verdict's status.
  if (dump_) report.status = CompareWithDump(*lastRead_) ? kStatusDone : kStatusMismatch;
  if (keepRefused_) {
    report.kept = false;
    // Refused words raise the status to at least mismatch, whatever the verdict was.
    report.status = std::max(report.status, static_cast<int>(kStatusMismatch));
  }
  // What was asked for beyond the read and not done: core text.
  std::vector<std::string> notDone;
  const ComparisonOffer offer = ComparisonFileOffer(lastRead_->verdict);
  // A failed keep is noted only if the comparison question was asked, --keep was given and not
  // refused, and the comparison file does not hold the read's words.
  if (messages_.TakeAsked(offer.question) && request_.keep && !keepRefused_ && !KeptAsComparison(record)) {
    const std::string file = microcode_.ComparisonFileName(CalcIdModel(record, bHyphen)).value_or(std::string());
    notDone.push_back("not kept as comparison data in " + file + ": " +
                      WhyNotWritable(file, 1).value_or("the file does not hold the read's words"));
  }
  if (request_.output) {
    Effects exported;
    // On a failed export, the byte count of the chosen format is used to check whether that much
    // data can be written.
    if (afterRead_.ExportLastRead(*request_.output, *request_.output, exported)) {
      report.file = request_.output;
    } else {
      const std::size_t bytes = ExportBytes(*lastRead_, *ExportFormatOf(*request_.output)).size();
      notDone.push_back("not written to " + *request_.output + ": " +
                        WhyNotWritable(*request_.output, bytes).value_or("the write failed"));
    }
    Apply(exported);
  }
  log_.Flush();
  if (!notDone.empty()) {
    // Any request that was not done raises the status to at least usage. Each one is written as a
    // message and also joined into the report's error.
    report.status = std::max(report.status, static_cast<int>(kStatusUsage));
    std::string why;
    for (const std::string& line : notDone) {
      WriteMessage("vantrel-cli: " + line);
      why += (why.empty() ? "" : "\n") + line;
    }
    report.error = ValidUtf8(why);
  }
  Report(report);
  // The next chip starts only after this chip's report is written.
  ReadNext();
}

// Whether the comparison file of `record` now holds the words of the read.
bool CliSession::KeptAsComparison(const DefinitionRecord& record) const {
  const std::optional<std::string> file = microcode_.ComparisonFileName(CalcIdModel(record, bHyphen));
  TextList lines;
  // The words sit from the line of the chip's start within its block.
  const std::size_t first = ReferenceLine(lastRead_->chip.iRomStart, 0);
  if (!file || !LoadBinaryFile(*file, lines) || lines.size() != first + lastRead_->words.size()) return false;
  for (std::size_t i = 0; i < lastRead_->words.size(); ++i) {
    // Each word is compared with the 3-digit hex text that IntToHex makes of it.
    if (lines[first + i] != IntToHex(lastRead_->words[i], 3)) return false;
  }
  return true;
}

// With the link where the chip last selected needs it: the tool names it.
void CliSession::ProbeStart() {
  lastProbe_.reset();
  linkQuestion_.refused = false;
  window_.OnProbeFinished([this](const ProbeResult& probe) { lastProbe_ = probe; });
  // With no --bank, both banks are probed. Bank 0 probes bank zero, and any other bank probes bank
  // one.
  const ProbeBanks banks = !request_.bank ? ProbeBanks::kBoth : *request_.bank == 0 ? ProbeBanks::kZero : ProbeBanks::kOne;
  const VoltageCheck voltage = LinkCheck();
  driver_.Run([&] { return socketProbe_.Start(banks, voltage); });
  // As with a read, an idle link at this point means the probe did not start.
  if (cycle_.IsIdle()) {
    if (StopPending()) return Finish(status_);
    return FailCommand(NotStartedStatus(),
                       linkQuestion_.refused ? linkQuestion_.refusal : Trouble("the probe did not start"));
  }
  progress_.start();
  WhenIdle([this] { ProbeEnded(); });
}

void CliSession::ProbeEnded() {
  log_.Flush();
  if (!lastProbe_) {
    if (StopPending()) return Finish(status_);
    return FailCommand(kStatusBoard, Trouble("the probe did not succeed"));
  }
  // Every read the probe made is recorded, as a read would be.
  for (const FinishedRead& read : lastProbe_->reads) afterRead_.Record(read);
  // These are the found chips that the catalogue does not yet have.
  const std::vector<ProbedChip> missing = ChipsToAdd(lastProbe_->blocks, catalogue_.romDataList());
  std::size_t added = 0;
  if (request_.add && !missing.empty()) {
    Effects adding;
    added = AddProbedChips(missing, catalogue_, microcode_, adding);
    Apply(adding);
    log_.Flush();
  } else if (!missing.empty() && !request_.json) {
    // Without --add, plain output gets a hint about the missing chips. JSON output carries 0 for
    // "missing" instead.
    WriteMessage("vantrel-cli: the catalogue lacks " + std::to_string(missing.size()) +
                 (missing.size() == 1 ? " chip" : " chips") + " found: run probe again with --add to add them");
  }
  const bool answered = std::any_of(lastProbe_->blocks.begin(), lastProbe_->blocks.end(),
                                    [](const ProbedBlock& block) { return block.content != BlockContent::kEmpty; });
  // If every block is empty, nothing answered, so the probe reports mismatch.
  const int status = answered ? kStatusDone : kStatusMismatch;
  if (request_.json) WriteOut(ProbeJson(*lastProbe_, request_.add ? missing.size() : 0, added, status));
  // Adding fewer chips than were missing gives usage: 3 missing and 2 added gives usage, even when
  // the probe's status is done.
  Finish(added < (request_.add ? missing.size() : 0) ? kStatusUsage : status);
}

void CliSession::RamTestStart() {
  // ram-test takes only the first chip named.
  const std::string& chip = request_.chips.front();
  SelectChip(FindChip(chip));
  const SelectedChip params = *catalogue_.Selected();
  if (params.iRamSize <= 0) {
    WriteMessage("vantrel-cli: " + chip + " has no RAM to test");
    return Finish(kStatusUsage);
  }
  linkQuestion_.refused = false;
  driver_.Run([&] { return ramTest_.WDbuttClick(params, false, LinkCheck()); });
  if (cycle_.IsIdle()) return Finish(NotStartedStatus());
  WhenIdle([this] {
    // A test that did not complete gives the board status. A completed one gives mismatch if it
    // failed, otherwise done.
    Finish(!ramTest_.Completed() ? kStatusBoard : ramTest_.Failed() ? kStatusMismatch : kStatusDone);
  });
}

// The re-flash, then the PC Connect that follows a successful one.
void CliSession::FlashStart() {
  driver_.Run([this] { return reflash_.flashButtClick(); });
  if (cycle_.IsIdle()) {
    // The message appears only if the ROM question was taken as asked and the flash never started.
    if (messages_.TakeAsked(kRemoveRomsQuestion) && !StopPending()) {
      WriteMessage("vantrel-cli: the re-flash was not confirmed: nothing was sent");
    }
    return Finish(NotStartedStatus());
  }
  WhenIdle([this] {
    // Success needs both the flash and the PC Connect after it, which must return a firmware
    // version.
    Finish(reflash_.LastSucceeded() && cycle_.FirmwareVersion() ? kStatusDone : kStatusBoard);
  });
}

// As the window records a read that ended with "Success!".
void CliSession::RecordRead(FinishedRead read) {
  // The read is taken by value, so the time stamp and the move below change only this copy.
  read.readAt = CurrentLocalTime();
  // Suspect words become comparison data only when --force says so.
  const ComparisonOffer offer = ComparisonFileOffer(read.verdict);
  // The offer is answered yes only with --keep, and an offer whose default is no also needs
  // --force. For example, --keep alone on a suspect read answers no.
  messages_.Answer(offer.question, request_.keep && (!offer.defaultNo || request_.force));
  // The refusal applies only when the read has no reference and the offer's default is no. Only
  // without --force does it mark the refusal and say why.
  if (request_.keep && read.reference.empty() && offer.defaultNo) {
    if (!request_.force) {
      keepRefused_ = true;
      WriteMessage("vantrel-cli: " + read.chip.sDisplayName + " not kept as comparison data: " +
                   VerdictSummary(read) + "; give --force to keep it all the same");
    }
  }
  // The record happens before the move, and lastRead_ is read by ReadEnded, KeptAsComparison and
  // CheckChecksum.
  afterRead_.Record(read);
  lastRead_ = std::move(read);
}

bool CliSession::LoadDump() {
  SelectChip(FindChip(request_.chips.front()));
  const SelectedChip chip = *catalogue_.Selected();
  ImportRefusal refusal;
  // The import is limited to the selected chip's start and size.
  dump_ = ImportFile(request_.file, {chip.iRomStart, chip.iRomSize}, refusal);
  if (!dump_) WriteMessage("vantrel-cli: " + DescribeHexRefusal(request_.file, refusal));
  return dump_.has_value();
}

// Word i of the read lies at the chip's start plus i; the dump's words run
// from the start of the block that holds the chip's start, in its bank.
bool CliSession::CompareWithDump(const FinishedRead& read) {
  // The bank is dropped, so a chip in the second bank lines up with the same dump words as one at
  // the same place in the first bank.
  const std::uint32_t startInBank = static_cast<std::uint32_t>(read.chip.iRomStart) % kSecondBankOffset;
  // skip is how many dump words come before the chip's start. For example, a chip that starts
  // 0x100 words past the dump's first word skips 0x100 of them.
  const std::size_t skip = startInBank - dump_->first;
  std::size_t differing = 0;
  if (!request_.quiet) WriteOut("Verify against " + request_.file + ": address, chip, file, bits");
  for (std::size_t i = 0; i < read.words.size(); ++i) {
    const std::uint16_t chip = read.words[i];
    // A read word beyond the end of the dump is compared with 0.
    const std::uint16_t file = skip + i < dump_->words.size() ? dump_->words[skip + i] : 0;
    if (chip == file) continue;
    ++differing;
    // --quiet still counts each differing word; it only leaves out the line for it.
    if (request_.quiet) continue;
    WriteOut(AddressText(read.chip.iRomStart + static_cast<std::int64_t>(i)) + "  " + WordText(chip) + "  " +
             WordText(file) + "  " + ChangedBitsText(static_cast<unsigned>(chip ^ file)));
  }
  // The summary line is written even with --quiet, and it is the verify's only report line, since
  // Report returns early for it.
  WriteOut(ValidUtf8(read.chip.sDisplayName) + ": " +
           (differing == 0 ? "the same as " + request_.file + ", " + std::to_string(read.words.size()) + " words"
                           : "MISMATCH, " + std::to_string(differing) + " of " + std::to_string(read.words.size()) +
                                 " words differ from " + request_.file));
  return differing == 0;
}

// A dump of one chip of 1024 words, wherever it was read: the first block
// of either bank that the file gives whole.
int CliSession::Identify() {
  ImportRefusal refusal;
  const std::optional<DumpWords> dump = ImportDumpFile(request_.file, refusal);
  if (!dump) {
    WriteMessage("vantrel-cli: " + DescribeHexRefusal(request_.file, refusal));
    return kStatusUsage;
  }
  // The dump's lines and the identification's lines go to the log in that order.
  for (const std::string& line : DumpLines(*dump)) log_.AppendLine(line);
  const Identification found =
      IdentifyWords(dump->block.words, sFilePath, catalogue_.romDataList(), knownChips_.rows, request_.file);
  for (const std::string& line : found.lines) log_.AppendLine(line);
  // Identify gives mismatch when the words are not named as any chip.
  return found.named ? kStatusDone : kStatusMismatch;
}

// Words that are not the chip's public image go in only with --force.
int CliSession::Import() {
  SelectChip(FindChip(request_.chips.front()));
  const DefinitionRecord& record = *catalogue_.SelectedRecord();
  const std::string file = microcode_.ComparisonFileName(CalcIdModel(record, bHyphen)).value_or(std::string());
  // Checked before the file is read, so a comparison file that cannot be written stops the import
  // early.
  if (const std::optional<std::string> why = WhyNotWritable(file)) {
    WriteMessage("vantrel-cli: nothing imported: " + file + " cannot be written: " + *why);
    return kStatusUsage;
  }
  Effects lines;
  const std::optional<ImportCandidate> candidate =
      ReadImport(request_.file, request_.file, record, knownChips_.rows, lines);
  Apply(lines);
  if (!candidate) return kStatusUsage;
  // When the candidate raises a question, nothing is written without --force, and its doubts are
  // shown.
  if (candidate->question && !request_.force) {
    log_.Flush();
    WriteMessage("vantrel-cli: nothing imported into " + CalcIdModel(record, bSpace) + ":\r" + candidate->doubts +
                 "Give --force to import them all the same.");
    return kStatusMismatch;
  }
  Effects written;
  const bool saved = WriteImport(candidate->imported, request_.file, record, microcode_, written, knownChips_.rows);
  Apply(written);
  if (saved) return kStatusDone;
  // A write that failed says why here.
  if (const std::optional<std::string> why = WhyNotWritable(file, 1)) {
    WriteMessage("vantrel-cli: " + file + " was not written: " + *why);
  }
  return kStatusUsage;
}

// Check ROM Checksum on the chip read last, its partner read before it or
// taken from its comparison data, as the window's partner rule has it.
int CliSession::CheckChecksum() {
  // Without a successful read, there is nothing to check.
  if (lastRead_ == std::nullopt) return kStatusBoard;
  Effects lines;
  const std::optional<ChecksumReport> report = afterRead_.CheckChecksum(catalogue_.romDataList(), lines);
  Apply(lines);
  log_.Flush();
  if (!report) return kStatusBoard;
  // A failed checksum gives mismatch. A checksum left unchecked gives usage.
  if (report->failed > 0) return kStatusMismatch;
  return report->unchecked > 0 ? kStatusUsage : kStatusDone;
}

// The table as minipro lists its parts: a row a chip.
int CliSession::Known() {
  if (knownChips_.rows.empty()) {
    WriteMessage(std::string("vantrel-cli: ") + kNoKnownChipsMessage);
    return kStatusUsage;
  }
  bool any = false;
  for (const KnownChip& chip : knownChips_.rows) {
    // Rows of other models are skipped when a model is given. The header is written just before
    // the first row that passes.
    if (!request_.model.empty() && chip.model != request_.model) continue;
    if (!any) WriteOut(KnownChipTableLine({"Model", "Part", "Kind", "ROM start", "Bank", "RAM", "Public image"}));
    TextList columns = KnownChipColumns(chip);
    // The model is put in front, so the columns line up with the seven header texts.
    columns.insert(columns.begin(), chip.model);
    WriteOut(ValidUtf8(KnownChipTableLine(columns)));
    any = true;
  }
  if (any) return kStatusDone;
  WriteMessage("vantrel-cli: the known chips table has no chip of the model " + request_.model);
  return kStatusUsage;
}

int CliSession::AddKnown() {
  if (knownChips_.rows.empty()) {
    WriteMessage(kNoKnownChipsMessage);
    return kStatusUsage;
  }
  for (auto part = request_.parts.begin(); part != request_.parts.end(); ++part) {
    // A part is refused if it was already named earlier in the list.
    if (std::find(request_.parts.begin(), part, *part) != part) {
      WriteMessage("vantrel-cli: the part " + *part + " is named twice");
      return kStatusUsage;
    }
  }
  DefinitionList definitions;
  std::vector<std::string> missing = request_.parts;
  for (const KnownChip& chip : KnownChipsOfModel(knownChips_.rows, request_.model)) {
    // A block without a part of its own goes by its made name ("34C-0800-1"), as in the dialog.
    const auto named = std::find(missing.begin(), missing.end(), KnownChipRomName(chip));
    // With no parts named, every chip of the model is taken. Otherwise only the named ones are
    // taken, and each is removed from missing once it is found.
    if (!request_.parts.empty() && named == missing.end()) continue;
    if (named != missing.end()) missing.erase(named);
    definitions.push_back(KnownChipDefinition(chip));
  }
  for (const std::string& part : missing) {
    WriteMessage("vantrel-cli: the known chips table has no part " + part + " of the " + request_.model);
  }
  // It is all or nothing: if any part is missing or nothing was found, no chip is added.
  if (definitions.empty() || !missing.empty()) {
    if (definitions.empty() && missing.empty()) {
      // This case is reached only when no parts were named and the model has no chips in the
      // table.
      WriteMessage("vantrel-cli: the known chips table has no part of the model " + request_.model);
    }
    return kStatusUsage;
  }
  Effects added;
  // AddKnownChips takes all the definitions at once, and only its failed flag decides the status.
  const bool failed = catalogue_.AddKnownChips(definitions, added).failed;
  Apply(added);
  return failed ? kStatusUsage : kStatusDone;
}

void CliSession::Apply(const Effects& effects) {
  // Every Effects value passes through here to the log and the message queue.
  ApplyLogEffects(effects, log_, messages_);
}

}  // namespace vantrel
