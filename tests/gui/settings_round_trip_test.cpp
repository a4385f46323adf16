// The settings written when the window goes are read at the next start-up:
// port, ignore flag and window geometry.

#include <QComboBox>

#include "gui_support.h"
#include "store/binary_list_file.h"
#include "store/settings.h"

using namespace vantrel;
using namespace vantrel::gui_test;

class SettingsRoundTripTest : public QObject {
  Q_OBJECT

 private slots:
  void valuesComeBackAtTheNextStart();
  void negativeGeometryIsNotRestored_data();
  void negativeGeometryIsNotRestored();
  void missingSettingsLeaveTheDefaults();
};

void SettingsRoundTripTest::valuesComeBackAtTheNextStart() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  QRect frame;
  {
    auto form = StartForm2(folder);
    form->Ports().iSerialPort = 9;
    form->bIgnrMsgs = true;
    form->move(40, 30);
    form->resize(930, 480);
    frame = form->frameGeometry();
  }

  auto form = StartForm2(folder);
  QCOMPARE(form->Ports().iSerialPort, 9);
  QCOMPARE(form->Port().ComNumber(), 9);  // the stored port is the one opened
  QCOMPARE(form->bIgnrMsgs, true);
  QCOMPARE(form->frameGeometry(), frame);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void SettingsRoundTripTest::negativeGeometryIsNotRestored_data() {
  QTest::addColumn<QPoint>("position");
  QTest::newRow("left of the screen") << QPoint(-40, 30);
  QTest::newRow("above the screen") << QPoint(40, -30);
}

void SettingsRoundTripTest::negativeGeometryIsNotRestored() {
  QFETCH(QPoint, position);
  ProgramFolder folder;
  ProgramFolder fresh;
  ScriptedBoxes boxes;
  {
    auto form = StartForm2(folder);
    form->Ports().iSerialPort = 4;
    form->move(position);
    form->resize(950, 500);
  }
  TextList saved;
  QVERIFY(LoadBinaryFile(folder.FilePath(QStringLiteral("vnt.dat")).toStdString(), saved));
  QVERIFY(saved.size() > adTop);
  QCOMPARE(saved[adLeft], FormatLineItem(adLeft) + std::to_string(position.x()));
  QCOMPARE(saved[adTop], FormatLineItem(adTop) + std::to_string(position.y()));

  auto form = StartForm2(folder);
  auto designed = StartForm2(fresh);
  QCOMPARE(form->frameGeometry(), designed->frameGeometry());
  QCOMPARE(form->size(), QSize(859, 417));
  QCOMPARE(form->Ports().iSerialPort, 4);  // the rest of the file still counts
}

void SettingsRoundTripTest::missingSettingsLeaveTheDefaults() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  QCOMPARE(form->Ports().iSerialPort, 1);
  QCOMPARE(form->bIgnrMsgs, false);
  QCOMPARE(form->size(), QSize(859, 417));
  QCOMPARE(Control<QComboBox>(*form, "romCB")->currentIndex(), -1);
}

VANTREL_GUI_TEST_MAIN(SettingsRoundTripTest)
#include "settings_round_trip_test.moc"
