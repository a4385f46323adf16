#include "app/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <chrono>

#include "app/port_dialog.h"
#include "platform/atomic_file.h"
#include "platform/qt/fonts.h"
#include "platform/qt/latin1.h"
#include "platform/qt/program_folder.h"
#include "app/window_placement.h"

namespace vantrel {
namespace {

constexpr const char* kDeveloperMarker = "vntfug.dat";
constexpr const char* kClearQuestion = "Confirm!\rClear information text?";
// How long a shown window waits for its first activation before it starts up.
constexpr std::chrono::milliseconds kStartWithoutActivation{1000};

}  // namespace

TForm2::TForm2(const QString& programFolder, SerialPortList* portList, QWidget* parent)
    : QWidget(parent),
      sFilePath(FolderWithSeparator(programFolder)),
      ui_(BuildForm2Controls(*this)),
      log_(*ui_.rzMemo),
      messages_(this),
      port_(programFolder),
      ports_(cycle_),
      // A box waits until the step that asked for it has returned.
      driver_(cycle_, ports_, port_, log_, messages_, *this,
              [this](std::function<void()> show) {
                QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
              }),
      portList_(portList != nullptr ? *portList : systemPortList_),
      fug_(sFilePath),
      catalogueView_(*ui_.romCB, ui_.panels, [this] { SetButtsEnabled(); }),
      catalogue_(sFilePath, catalogueView_),
      microcode_(sFilePath) {
  setWindowTitle(QStringLiteral("Vantrel - v081022"));
  setFont(DesignFont(QStringLiteral("Tahoma"), 8));
  // The design size is also the smallest; Qt bounds the client area, not the frame.
  setMinimumSize(kDesignClientWidth, kDesignClientHeight);
  resize(kDesignClientWidth, kDesignClientHeight);
  CentreOnScreen(*this);
  // The window's text lists (progList, fugFileList) come with the commands
  // that use them; romDataList is the catalogue's, compList and
  // comparisonList the microcode's.
  RemoveStaleTemporaryFiles(sFilePath);  // left by saves that a kill cut short

  // Only the marker's existence counts; it is never opened.
  ui_.fugButt->setVisible(QFileInfo(QDir(programFolder).filePath(QString::fromLatin1(kDeveloperMarker))).isFile());
  const bool developer = DeveloperMode();
  ui_.redRamCB->setVisible(developer);
  ui_.testButt->setVisible(developer);
  ui_.flashButt->setVisible(developer);
  ConnectControls();
}

TForm2::~TForm2() {
  // FormDestroy. A window closed before its start-up read the settings has
  // nothing of the user's to write: the stored file stays as it was.
  if (settingsToWrite_) GetPutAdmin(bSaveFile);
}

void TForm2::ConnectControls() {
  connect(ui_.rzTimer, &QTimer::timeout, this, [this] { driver_.Tick(); });
  connect(ui_.modeButt, &QPushButton::clicked, this, [this] { driver_.Run([this] { return cycle_.modeButtClick(); }); });
  connect(ui_.stopButt, &QPushButton::clicked, this, [this] { driver_.Run([this] { return cycle_.stopButtClick(); }); });
  connect(ui_.testButt, &QPushButton::clicked, this, [this] { cycle_.testButtClick(); });
  connect(ui_.clearButt, &QPushButton::clicked, this, &TForm2::clearButtClick);
  connect(ui_.portButt, &QPushButton::clicked, this, &TForm2::portButtClick);
  connect(ui_.listOpsSB, &QToolButton::clicked, this, &TForm2::listOpsSBClick);
  ConnectBoardControls();
  SetUpFirmware();

  port_.OnBytesReceived([this](std::string_view bytes) { driver_.Received(bytes); });
  port_.OnFailed([this] { driver_.PortLost(); });
  ports_.ReopenOnCommand();
  driver_.UseConfirmationDialog(voltageDialog_);
  driver_.UseFileDialogs(fileDialogs_);
}

// The start-up runs at the first activation: by then a window manager has
// framed the window, so the stored outer geometry can be applied exactly. A
// window that is never activated (no window manager, or one that gives no
// focus) starts up a little after its first showing instead.
bool TForm2::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && bNew) {
    QMetaObject::invokeMethod(this, &TForm2::FormActivate, Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

void TForm2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (bNew) QTimer::singleShot(kStartWithoutActivation, this, &TForm2::FormActivate);
}

void TForm2::FormActivate() {
  if (!bNew) return;
  bNew = false;
  catalogueCommands_.LoadCatalogue();  // fills the ROM selector before the settings pick the selection
  catalogueCommands_.LoadKnownChips(sFilePath);
  readoutCommands_.UseKnownChips();
  romRead_.UseKnownChips(catalogueCommands_.KnownChips().rows);
  socketProbe_.UseKnownChips(catalogueCommands_.KnownChips().rows);
  GetPutAdmin(bLoadFile);
  driver_.Run([this] { return ports_.SetComPort(); });
  catalogue_.doRomParams();
  SetButtsEnabled();
  emit startedUp();
}

void TForm2::closeEvent(QCloseEvent* event) {
  // FormCloseQuery: while a command runs the close becomes a Stop.
  if (driver_.CloseQuery()) {
    // Once closed, the window manager's frame is gone: keep the place now.
    closedGeometry_ = OuterGeometry();
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignForm2Controls(ui_, size());
}

void TForm2::GetPutAdmin(bool bLoadType) {
  AdminSettings settings;
  settings.iSerialPort = ports_.iSerialPort;
  settings.iSelIndex = catalogue_.ItemIndex();
  settings.bIgnrMsgs = bIgnrMsgs;
  settings.geometry = closedGeometry_ ? *closedGeometry_ : OuterGeometry();
  if (bLoadType == bSaveFile) {
    SaveAdminFile(sFilePath, settings);  // a failed write is not reported
    return;
  }
  const std::optional<WindowGeometry> geometry = LoadAdminFile(sFilePath, ui_.romCB->count(), settings);
  ports_.iSerialPort = settings.iSerialPort;
  // Only sets the selection; doRomParams applies it later in the start-up.
  catalogue_.SetItemIndex(settings.iSelIndex);
  bIgnrMsgs = settings.bIgnrMsgs;
  // A place no screen shows (a monitor unplugged since, a damaged file) leaves
  // the window at its designed size in the centre; the close saves that. One
  // that a screen shows only in part comes onto that screen.
  if (geometry) {
    if (const std::optional<WindowGeometry> placed = PlacedOnScreens(*geometry, ScreenAreas())) {
      SetOuterGeometry(*placed);
    }
  }
  settingsToWrite_ = !closedGeometry_;
}

WindowGeometry TForm2::OuterGeometry() const {
  const QRect frame = frameGeometry();
  return {frame.x(), frame.y(), frame.height(), frame.width()};
}

// The stored numbers are the frame's; the window is placed by its client
// area, inside the frame the window manager has drawn, so that a window
// nobody moved or resized is saved back with the same four numbers.
void TForm2::SetOuterGeometry(const WindowGeometry& geometry) {
  const QRect frame = frameGeometry();
  const QRect client = this->geometry();
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
  const QRect outer(geometry.left, geometry.top, geometry.width, geometry.height);
  setGeometry(outer.marginsRemoved(margins));  // the minimum size still holds
}

void TForm2::SetButtsEnabled() {
  const bool selected = catalogue_.ItemIndex() >= 0;
  const std::optional<SelectedChip> chip = catalogue_.Selected();
  ui_.RRbutt->setEnabled(chip && chip->iRomSize > 0);
  ui_.WDbutt->setEnabled(chip && chip->iRamSize > 0);
  ui_.listOpsSB->setEnabled(selected);
  ui_.delSB->setEnabled(selected);
  ui_.modSB->setEnabled(selected);
  readoutCommands_.UpdateReadoutCommands();  // Read ROM three times follows "Read ROM"
}

void TForm2::StartReadSeries() {
  driver_.Run([this] { return romReadSeries_.Start(catalogue_.Selected(), SelectedVoltage()); });
}

void TForm2::StartProbe() {
  VoltageCheck voltage = SelectedVoltage();
  if (ignoredLinkMinus12V_) voltage.bMinus12V = *ignoredLinkMinus12V_;
  driver_.Run([this, &voltage] { return socketProbe_.Start(ProbeBanks::kBoth, voltage); });
}

void TForm2::clearButtClick() {
  if (messages_.ConfirmYesNo(kClearQuestion)) log_.Clear();
}

void TForm2::portButtClick() {
  TportFM dialog(this, messages_, portList_, std::filesystem::path(sFilePath));
  dialog.SetPort(ports_.iSerialPort);
  if (dialog.exec() != QDialog::Accepted) return;
  ports_.iSerialPort = dialog.GetPort();
  if (dialog.Linked()) port_.Close();  // the number may lead elsewhere now
  driver_.Run([this] { return ports_.SetComPort(); });
}

void TForm2::ChooseComPort(int number) {
  ports_.iSerialPort = number;
  driver_.Run([this] { return ports_.SetComPort(); });
}

void TForm2::SetPanelEnabled(bool enabled) {
  ui_.rzPanel->setEnabled(enabled);
  readoutCommands_.UpdateReadoutCommands();
}

void TForm2::SetProgressPosition(int position) { ui_.rzProgress->setValue(position); }

void TForm2::SetProgressMaximum(int maximum) { ui_.rzProgress->setMaximum(maximum); }

void TForm2::SetTimerEnabled(bool enabled) {
  // Like a window timer, enabling a running timer does not restart its period.
  if (!enabled) {
    ui_.rzTimer->stop();
  } else if (!ui_.rzTimer->isActive()) {
    ui_.rzTimer->start();
  }
}

void TForm2::SetTimerInterval(int milliseconds) { ui_.rzTimer->setInterval(milliseconds); }

bool TForm2::DeveloperMode() const { return !ui_.fugButt->isHidden(); }

void TForm2::SetPortLabel(std::string_view text) {
  ui_.portLabel->setText(FromLatin1(text));
  ui_.portLabel->adjustSize();
}

void TForm2::CloseWindow() { close(); }

}  // namespace vantrel
