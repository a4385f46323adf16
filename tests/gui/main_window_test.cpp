// The main window as the user meets it: its controls, the developer controls,
// the enabling rule, Clear, and a start-up whose port does not open.

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "gui_support.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

// Only buttons and labels have a caption here; any other control gives an empty string, matching
// the empty caption column.
QString Caption(const QWidget& control) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
  return {};
}

// Reads the window's log as byte strings, for comparing the log as a whole before and after an
// action.
std::vector<std::string> Lines(TForm2& form) { return form.Log().Lines(); }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAsDesigned_data();
  void controlsAsDesigned();
  void windowAsDesigned();
  void statusBarHasNinePanels();
  void statusPanelsNameWhatTheyShow();
  void statusPanelsAreNeverCut_data();
  void statusPanelsAreNeverCut();
  void aFirstStartWithoutASelectionSaysToPickAChip();
  void rightAnchoredControlsFollowTheRightEdge();
  void tabOrderOfTheButtonPanel();
  void developerControlsFollowTheMarkerFile_data();
  void developerControlsFollowTheMarkerFile();
  void enablingRule_data();
  void enablingRule();
  void clearAsksFirst_data();
  void clearAsksFirst();
  void portThatDoesNotOpenAtStartUpIsLoggedAndNotQueried();
  void laterActivationsRunNoStartUp();
};

// Rows are tagged with the object name of their control; geometry is relative to the control's
// parent, so rzMemo and StatusBar1 are placed within backPanel.
void MainWindowTest::controlsAsDesigned_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<QRect>("geometry");

  const QString none;
  QTest::newRow("backPanel") << "QWidget" << none << none << QRect(0, 0, 728, 417);
  QTest::newRow("rzMemo") << "QPlainTextEdit" << none << none << QRect(0, 0, 728, 393);
  QTest::newRow("StatusBar1") << "QWidget" << none << none << QRect(0, 393, 728, 24);
  QTest::newRow("rzPanel") << "QFrame" << none << none << QRect(728, 0, 131, 417);
  QTest::newRow("romCB") << "QComboBox" << none << "Select a ROM IC definition" << QRect(8, 8, 115, 21);
  QTest::newRow("addSB") << "QToolButton" << none << "Add new ROM IC definition, SHIFT Clck = Clone"
                         << QRect(7, 33, 31, 28);
  QTest::newRow("delSB") << "QToolButton" << none << "Delete selected ROM  IC definition" << QRect(49, 33, 31, 28);
  QTest::newRow("modSB") << "QToolButton" << none << "Modify selected ROM  IC definition" << QRect(91, 33, 31, 28);
  QTest::newRow("SpeedButton1") << "QToolButton" << none << "List ROM  IC definitions" << QRect(8, 64, 31, 28);
  QTest::newRow("orderSB") << "QToolButton" << none << "Change list order of ROM  IC definitions"
                           << QRect(49, 64, 31, 28);
  QTest::newRow("listOpsSB") << "QToolButton" << none << "List ROM opcodes" << QRect(91, 64, 29, 28);
  QTest::newRow("modeButt") << "QPushButton" << "PC Connect" << none << QRect(5, 104, 115, 25);
  QTest::newRow("RRbutt") << "QPushButton" << "Read ROM" << none << QRect(6, 135, 115, 25);
  QTest::newRow("WDbutt") << "QPushButton" << "Check RAM" << none << QRect(6, 164, 115, 25);
  QTest::newRow("redRamCB") << "QCheckBox" << "Reduced RAM test" << none << QRect(6, 196, 121, 21);
  QTest::newRow("fugButt") << "QPushButton" << "Init FUG" << none << QRect(9, 261, 52, 25);
  QTest::newRow("testButt") << "QPushButton" << "Test" << none << QRect(67, 258, 52, 25);
  QTest::newRow("flashButt") << "QPushButton" << "Re-Flash" << none << QRect(6, 320, 115, 25);
  QTest::newRow("portButt") << "QPushButton" << "Set Port" << none << QRect(6, 352, 115, 25);
  // A width of -1 marks the one control whose size follows its text; only its position is
  // compared.
  QTest::newRow("portLabel") << "QLabel" << "?" << none << QRect(97, 358, -1, -1);
  QTest::newRow("rzProgress") << "QProgressBar" << none << none << QRect(6, 387, 115, 15);
  QTest::newRow("stopButt") << "QPushButton" << "Stop" << none << QRect(735, 224, 115, 25);
  QTest::newRow("clearButt") << "QPushButton" << "Clear" << none << QRect(735, 289, 115, 25);
}

void MainWindowTest::controlsAsDesigned() {
  QFETCH(QString, kind);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  QFETCH(QRect, geometry);
  ProgramFolder folder;
  // The window is built without StartForm2, so it is not shown, runs no start-up and shows no
  // message box.
  TForm2 form(folder.Path());

  const auto* control = Control<QWidget>(form, QTest::currentDataTag());
  QVERIFY(control != nullptr);
  // inherits matches the class by its meta-object name, so a subclass of the expected kind passes
  // too.
  QVERIFY(control->inherits(qPrintable(kind)));
  QCOMPARE(Caption(*control), caption);
  QCOMPARE(control->toolTip(), hint);
  if (geometry.width() < 0) {
    QCOMPARE(control->pos(), geometry.topLeft());  // a label sizes itself to its text
  } else {
    QCOMPARE(control->geometry(), geometry);
  }
}

void MainWindowTest::windowAsDesigned() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  // The folder holds no definition, so StartForm2 queues the start-up's "No ROM files found" box,
  // which is checked at the end.
  auto form = StartForm2(folder);

  QCOMPARE(form->windowTitle(), QStringLiteral("Vantrel - v081022"));
  QCOMPARE(form->size(), QSize(859, 417));
  // A minimum equal to the designed size lets the window grow but never shrink below its layout.
  QCOMPARE(form->minimumSize(), QSize(859, 417));
  QCOMPARE(form->font().family(), QStringLiteral("Tahoma"));
  QCOMPARE(form->font().pointSize(), 8);

  const auto* memo = Control<QPlainTextEdit>(*form, "rzMemo");
  QCOMPARE(memo->font().family(), QStringLiteral("Courier New"));
  QCOMPARE(memo->font().pointSize(), 10);
  QVERIFY(QFontInfo(memo->font()).fixedPitch());
  QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The log is left out of the Tab chain but stays editable, so the user can still click into it
  // and type.
  QVERIFY(!(memo->focusPolicy() & Qt::TabFocus));
  QVERIFY(!memo->isReadOnly());

  const auto* timer = Control<QTimer>(*form, "rzTimer");
  QCOMPARE(timer->interval(), 200);
  const auto* progress = Control<QProgressBar>(*form, "rzProgress");
  QCOMPARE(progress->value(), 0);
  QCOMPARE(progress->maximum(), 2048);
  // No chip is selected when the window opens.
  QCOMPARE(Control<QComboBox>(*form, "romCB")->currentIndex(), -1);
  QVERIFY(Control<QWidget>(*form, "rzPanel")->isEnabled());
  for (const char* name : {"addSB", "delSB", "modSB", "SpeedButton1", "orderSB", "listOpsSB"}) {
    QVERIFY2(!Control<QToolButton>(*form, name)->icon().isNull(), name);
  }
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void MainWindowTest::statusBarHasNinePanels() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // These are the designed widths of the first eight panels; the ninth has none of its own because
  // it takes the rest of the bar.
  const int widths[] = {70, 50, 70, 50, 75, 75, 75, 60, 50};
  for (int i = 0; i < 9; ++i) {
    const auto* panel = Control<QLabel>(*form, qPrintable(QStringLiteral("panel%1").arg(i)));
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->parentWidget()->objectName(), QStringLiteral("StatusBar1"));
    if (i < 8) QCOMPARE(panel->width(), widths[i]);
    QCOMPARE(panel->text(), QString());
  }
  // The note panel takes the room the bar has left, so a note is not cut
  // while there is room for it.
  const auto* note = Control<QLabel>(*form, "panel8");
  // right() is x + width − 1, so it equals the bar's width − 1 exactly when the note panel reaches
  // the bar's right edge.
  QCOMPARE(note->geometry().right(), Control<QWidget>(*form, "StatusBar1")->width() - 1);
  QVERIFY(note->width() > 50);
}

// Each panel's tooltip says what its bare value is; the values stay as they were.
void MainWindowTest::statusPanelsNameWhatTheyShow() {
  ProgramFolder folder;
  // The record's 400, 800, 10 and 30 appear as they are in panels 0 to 3, 230 as "BS=230", and
  // "PCB 7" in the note panel.
  folder.AddDefinition("1818-0229~67~400~800~10~30~-1~0~230~0~PCB 7~0~0~0~");
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // The panels are filled only once a chip is picked, so the check below reads the values of index
  // 0.
  ChooseChip(*form, 0);
  const QList<QPair<QString, QString>> shown = {
      {"400", "ROM Start Address"},
      {"800", "ROM Word Size"},
      {"10", "RAM Start Address"},
      {"30", "RAM Size"},
      {"Gto=Y", "Gto: IF Goto code enabled"},
      {"BS Ini=N", "BS Ini: Requires Bank Switch at start"},
      {"BS=230", "BS: Bank Switch Instruction"},
      {"File=N", "File: comparison data file present"},
      {"PCB 7", "PCB Code / Note"},
  };
  for (int i = 0; i < shown.size(); ++i) {
    const auto* panel = Control<QLabel>(*form, qPrintable(QStringLiteral("panel%1").arg(i)));
    QCOMPARE(panel->text(), shown[i].first);
    QCOMPARE(panel->toolTip(), shown[i].second);
  }
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

// Definitions but no selection (a new folder, settings of another catalogue):
// the note panel says what to do, and has the room to say it whole.
void MainWindowTest::aFirstStartWithoutASelectionSaysToPickAChip() {
  ProgramFolder folder;
  folder.AddDefinition("1818-0229~67~400~800~10~30~-1~0~230~0~PCB 7~0~0~0~");
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  const auto* note = Control<QLabel>(*form, "panel8");
  // Before any pick the note asks for one; a sizeHint no wider than the panel means the hint is
  // shown whole.
  QCOMPARE(note->text(), QStringLiteral("Pick a chip in the list"));
  QVERIFY2(note->sizeHint().width() <= note->width(),
           qPrintable(QStringLiteral("%1 > %2").arg(note->sizeHint().width()).arg(note->width())));
  ChooseChip(*form, 0);
  QCOMPARE(note->text(), QStringLiteral("PCB 7"));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void MainWindowTest::rightAnchoredControlsFollowTheRightEdge() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  TForm2 form(folder.Path());
  form.show();
  // Growing from 859×417 to 1000×500 adds 141 in width and 83 in height: the right-anchored
  // buttons and rzPanel move from x 735 and 728 to 876 and 869, the memo's height goes from 393 to
  // 476, and modeButt stays where it was.
  form.resize(1000, 500);
  QCOMPARE(Control<QWidget>(form, "stopButt")->geometry(), QRect(876, 224, 115, 25));
  QCOMPARE(Control<QWidget>(form, "clearButt")->geometry(), QRect(876, 289, 115, 25));
  QCOMPARE(Control<QWidget>(form, "rzPanel")->geometry(), QRect(869, 0, 131, 500));
  QCOMPARE(Control<QWidget>(form, "backPanel")->geometry(), QRect(0, 0, 869, 500));
  QCOMPARE(Control<QWidget>(form, "rzMemo")->geometry(), QRect(0, 0, 869, 476));
  QCOMPARE(Control<QWidget>(form, "StatusBar1")->geometry(), QRect(0, 476, 869, 24));
  QCOMPARE(Control<QWidget>(form, "modeButt")->geometry(), QRect(5, 104, 115, 25));
}

void MainWindowTest::tabOrderOfTheButtonPanel() {
  ProgramFolder folder;
  // The marker file puts the window into developer mode, so the developer buttons and redRamCB are
  // part of the chain walked below.
  folder.CreateFile(QStringLiteral("vntfug.dat"));
  TForm2 form(folder.Path());
  // The progress bar (between RRbutt and testButt) never takes the focus, so
  // Tab goes from RRbutt straight on to testButt.
  const QStringList expected = {"modeButt", "flashButt", "portButt", "fugButt", "RRbutt",
                                "testButt", "WDbutt",    "romCB",    "redRamCB"};
  QStringList order;
  QWidget* widget = Control<QWidget>(form, "modeButt");
  // The walk starts at modeButt and keeps only widgets that take Tab focus; the 100-step cap ends
  // it if the chain loops back before nine names are found.
  for (int steps = 0; steps < 100 && order.size() < expected.size(); ++steps) {
    if (widget->focusPolicy() & Qt::TabFocus) order << widget->objectName();
    widget = widget->nextInFocusChain();
  }
  QCOMPARE(order, expected);
  QCOMPARE(Control<QWidget>(form, "rzProgress")->focusPolicy(), Qt::NoFocus);
}

void MainWindowTest::developerControlsFollowTheMarkerFile_data() {
  QTest::addColumn<bool>("marker");
  QTest::newRow("no vntfug.dat") << false;
  QTest::newRow("empty vntfug.dat") << true;
}

void MainWindowTest::developerControlsFollowTheMarkerFile() {
  QFETCH(bool, marker);
  ProgramFolder folder;
  if (marker) folder.CreateFile(QStringLiteral("vntfug.dat"));
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // With the file the mode is on, even though the file is empty; without it the mode is off.
  QCOMPARE(static_cast<const BoardWindow&>(*form).DeveloperMode(), marker);
  for (const char* name : {"fugButt", "testButt", "flashButt", "redRamCB"}) {
    // isVisible is meaningful here because StartForm2 has shown the window.
    QVERIFY2(Control<QWidget>(*form, name)->isVisible() == marker, name);
  }
  for (const char* name : {"modeButt", "portButt", "RRbutt", "WDbutt", "stopButt", "clearButt"}) {
    QVERIFY2(Control<QWidget>(*form, name)->isVisible(), name);
  }
}

void MainWindowTest::enablingRule_data() {
  QTest::addColumn<int>("romSize");
  QTest::addColumn<int>("ramSize");
  QTest::addColumn<int>("items");
  QTest::addColumn<int>("selected");
  QTest::addColumn<bool>("readRom");
  QTest::addColumn<bool>("checkRam");
  QTest::addColumn<bool>("deleteModify");

  // A selection of -1 means the user picks nothing; with no items there is nothing to pick in any
  // case.
  QTest::newRow("nothing selected") << 0 << 0 << 0 << -1 << false << false << false;
  QTest::newRow("items but no selection") << 0 << 0 << 3 << -1 << false << false << false;
  QTest::newRow("ROM and RAM") << 1024 << 16 << 3 << 1 << true << true << true;
  QTest::newRow("no ROM words") << 0 << 16 << 3 << 0 << false << true << true;
  QTest::newRow("no RAM") << 2048 << 0 << 3 << 2 << true << false << true;
}

void MainWindowTest::enablingRule() {
  QFETCH(int, romSize);
  QFETCH(int, ramSize);
  QFETCH(int, items);
  QFETCH(int, selected);
  QFETCH(bool, readRom);
  QFETCH(bool, checkRam);
  QFETCH(bool, deleteModify);
  ProgramFolder folder;
  for (int i = 0; i < items; ++i) {
    // The sizes are written in hex, as the record holds them: 1024 becomes "400", 2048 "800" and
    // 16 "10"; the -%1 suffix keeps each item's name distinct.
    folder.AddDefinition(QStringLiteral("1LF2-%1~67~0~%2~0~%3~0~0~230~-1~~0~0~0~")
                             .arg(i)
                             .arg(romSize, 0, 16)
                             .arg(ramSize, 0, 16)
                             .toStdString());
  }
  ScriptedBoxes boxes;
  auto started = StartForm2(folder);
  TForm2& form = *started;
  // The choice goes through ChooseChip so that the handler runs as it does for a real pick.
  if (selected >= 0) ChooseChip(form, selected);  // the user's pick
  QCOMPARE(Control<QComboBox>(form, "romCB")->currentIndex(), selected);

  // Read ROM needs ROM words and Check RAM needs RAM; delete and modify need only a selection,
  // while add and PC Connect stay enabled even with nothing selected.
  QCOMPARE(Control<QWidget>(form, "RRbutt")->isEnabled(), readRom);
  QCOMPARE(Control<QWidget>(form, "WDbutt")->isEnabled(), checkRam);
  QCOMPARE(Control<QWidget>(form, "delSB")->isEnabled(), deleteModify);
  QCOMPARE(Control<QWidget>(form, "modSB")->isEnabled(), deleteModify);
  QVERIFY(Control<QWidget>(form, "addSB")->isEnabled());
  QVERIFY(Control<QWidget>(form, "modeButt")->isEnabled());
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void MainWindowTest::clearAsksFirst_data() {
  QTest::addColumn<bool>("answer");
  QTest::addColumn<int>("linesLeft");
  // The answer given to the question decides whether the three lines survive.
  QTest::newRow("No keeps every line") << false << 3;
  QTest::newRow("Yes clears the log") << true << 0;
}

void MainWindowTest::clearAsksFirst() {
  QFETCH(bool, answer);
  QFETCH(int, linesLeft);
  ProgramFolder folder;
  TForm2 form(folder.Path());
  // The empty line counts as one of the three lines.
  form.Log().AppendLine("Query: PC Connect... >OK");
  form.Log().AppendLine("Software Version         = 7");
  form.Log().AppendLine("");
  const auto before = Lines(form);
  ScriptedBoxes boxes;
  // The answer is queued before the click because the question is asked while the click is being
  // handled.
  MessageScript::Expect(BoxKind::YesNo, answer);

  QTest::mouseClick(Control<QPushButton>(form, "clearButt"), Qt::LeftButton);

  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  // The box text uses a carriage return as its line break, as the confirmation dialog's caller
  // does.
  QCOMPARE(MessageScript::Shown().front().text, std::string("Confirm!\rClear information text?"));
  QCOMPARE(form.Log().LineCount(), linesLeft);
  // Answering No must leave the log exactly as it was, not merely with the same number of lines.
  if (linesLeft > 0) QCOMPARE(Lines(form), before);
}

void MainWindowTest::portThatDoesNotOpenAtStartUpIsLoggedAndNotQueried() {
  ProgramFolder folder;  // COM1 points nowhere
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);

  // The second line names the missing link target together with the system's error text, so the
  // user can see where COM1 points.
  QCOMPARE(LogLines(*form), (QStringList{"ERROR: Communication port not active",
                                         "COM1 is " + folder.FilePath("nowhere") + ": No such file or directory",
                                         "Hint: the device is not there (unplugged?). Plug the adapter in, or pick "
                                         "its port in [Set Port]"}));
  QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("???"));
  QVERIFY(!form->Port().IsOpen());
  // No timer: no PC Connect goes out and no time-out can follow.
  QVERIFY(!Control<QTimer>(*form, "rzTimer")->isActive());
  // With the port closed the exchange cycle never starts, so nothing waits for an answer.
  QVERIFY(form->Cycle().IsIdle());
  // The panel stays enabled, so the user can still reach Set Port and pick another port.
  QVERIFY(Control<QWidget>(*form, "rzPanel")->isEnabled());
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void MainWindowTest::laterActivationsRunNoStartUp() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  const QStringList startUp = LogLines(*form);
  // The first line proves the start-up ran once, the baseline for the checks after it.
  QCOMPARE(startUp.first(), QStringLiteral("ERROR: Communication port not active"));
  form->hide();
  form->show();
  form->activateWindow();
  QTest::qWait(20);
  // A WindowActivate event is sent directly as well, in case the window system does not activate
  // the window during the test; an unchanged log shows that start-up runs only on the first
  // activation.
  QEvent activation(QEvent::WindowActivate);
  QCoreApplication::sendEvent(form.get(), &activation);
  QTest::qWait(20);
  QCOMPARE(LogLines(*form), startUp);  // the port was tried once
}

VANTREL_GUI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

void MainWindowTest::statusPanelsAreNeverCut_data() {
  // Each row scales the panels' fonts, first at the designed size and then a quarter larger.
  QTest::addColumn<double>("fontScale");
  QTest::newRow("designed size") << 1.0;
  QTest::newRow("fonts at 125%") << 1.25;
}

// The widest values a definition gives: every panel shows its value whole,
// also with fonts set larger than designed.
void MainWindowTest::statusPanelsAreNeverCut() {
  QFETCH(double, fontScale);
  ProgramFolder folder;
  // This record holds the widest values a definition gives: a five-digit ROM start, four-digit
  // sizes and a three-digit bank switch instruction.
  folder.AddDefinition("1818-0229~67~10C00~FFFF~3F~10~-1~-1~3FF~0~PCB 7~0~0~0~");
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  std::vector<QLabel*> panels;
  for (int i = 0; i < 9; ++i) {
    auto* panel = Control<QLabel>(*form, qPrintable(QStringLiteral("panel%1").arg(i)));
    // The fonts are enlarged before the pick, so the panels have to fit the values in the larger
    // font when they arrive.
    QFont font = panel->font();
    font.setPointSizeF(font.pointSizeF() * fontScale);
    panel->setFont(font);
    panels.push_back(panel);
  }
  ChooseChip(*form, 0);
  auto cut = [&panels] {
    QStringList cut;
    for (const QLabel* panel : panels) {
      // A panel counts as cut when its text needs more width than the panel's contents rectangle
      // offers.
      if (panel->fontMetrics().horizontalAdvance(panel->text()) > panel->contentsRect().width()) {
        cut << panel->objectName() + QStringLiteral(" \"") + panel->text() + QStringLiteral("\"");
      }
    }
    return cut;
  };
  // QTRY_COMPARE keeps running the event loop until the check passes or its timeout runs out,
  // giving the layout time to settle after the font change and the pick.
  QTRY_COMPARE(cut(), QStringList());
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}
