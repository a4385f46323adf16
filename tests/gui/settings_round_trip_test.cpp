// The settings written when the window goes are read at the next start-up:
// port, ignore flag and window geometry. A stored place that no screen shows
// is not applied, and a window that goes before its start-up read the
// settings leaves them as they were.
//
// The tests run on one offscreen screen of 1920 x 1080, a common desktop (the
// offscreen default of 800 x 800 is smaller than the window's design).

#include <QComboBox>
#include <QFile>
#include <climits>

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
  void geometryNoScreenShowsOpensDesignedAndCentred_data();
  void geometryNoScreenShowsOpensDesignedAndCentred();
  void aWindowGoneBeforeStartUpLeavesTheStoredSettings_data();
  void aWindowGoneBeforeStartUpLeavesTheStoredSettings();
};

namespace {

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Port 4, no selection, and the geometry (left, top, height, width).
void StoreSettings(const ProgramFolder& folder, const WindowGeometry& geometry) {
  AdminSettings settings;
  settings.iSerialPort = 4;
  settings.geometry = geometry;
  QVERIFY(SaveAdminFile(QFile::encodeName(folder.Path() + QLatin1Char('/')).toStdString(), settings));
}

std::optional<WindowGeometry> StoredGeometry(const ProgramFolder& folder) {
  TextList lines;
  if (!LoadBinaryFile(folder.FilePath(QStringLiteral("vnt.dat")).toStdString(), lines)) return std::nullopt;
  AdminSettings settings;
  return ReadAdminList(lines, 0, settings);
}

WindowGeometry Outer(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  return {frame.x(), frame.y(), frame.height(), frame.width()};
}

}  // namespace

void SettingsRoundTripTest::valuesComeBackAtTheNextStart() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  QRect frame;
  {
    auto form = StartForm2(folder);
    form->ChooseComPort(9);
    form->IgnoreVoltageQuestion(true);
    form->move(40, 30);
    form->resize(930, 480);
    frame = form->frameGeometry();
  }

  auto form = StartForm2(folder);
  QCOMPARE(form->ChosenComPort(), 9);
  QCOMPARE(form->Port().ComNumber(), 9);  // the stored port is the one opened
  QCOMPARE(form->IgnoresVoltageQuestion(), true);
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
    form->ChooseComPort(4);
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
  QCOMPARE(form->ChosenComPort(), 4);  // the rest of the file still counts
}

void SettingsRoundTripTest::missingSettingsLeaveTheDefaults() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  QCOMPARE(form->ChosenComPort(), 1);
  QCOMPARE(form->IgnoresVoltageQuestion(), false);
  QCOMPARE(form->size(), QSize(859, 417));
  QCOMPARE(Control<QComboBox>(*form, "romCB")->currentIndex(), -1);
}

void SettingsRoundTripTest::geometryNoScreenShowsOpensDesignedAndCentred_data() {
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("top");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("width");
  QTest::newRow("30000 square") << 10 << 10 << 30000 << 30000;
  QTest::newRow("edges overflow") << INT_MAX << INT_MAX << INT_MAX << INT_MAX;
  QTest::newRow("on a screen that is gone") << 2200 << 100 << 520 << 960;
  QTest::newRow("below the screen") << 100 << 1200 << 520 << 960;
}

// Opened at the designed size in the centre, as without settings, and saved
// with that real place: no overflowed number goes back into the file.
void SettingsRoundTripTest::geometryNoScreenShowsOpensDesignedAndCentred() {
  QFETCH(int, left);
  QFETCH(int, top);
  QFETCH(int, height);
  QFETCH(int, width);
  ProgramFolder folder;
  ProgramFolder fresh;
  StoreSettings(folder, {left, top, height, width});
  ScriptedBoxes boxes;
  auto designed = StartForm2(fresh);
  WindowGeometry shown;
  {
    auto form = StartForm2(folder);
    QCOMPARE(form->size(), QSize(859, 417));
    QCOMPARE(form->frameGeometry(), designed->frameGeometry());
    QCOMPARE(form->ChosenComPort(), 4);  // the rest of the file still counts
    shown = Outer(*form);
  }
  QCOMPARE(StoredGeometry(folder), std::optional(shown));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void SettingsRoundTripTest::aWindowGoneBeforeStartUpLeavesTheStoredSettings_data() {
  QTest::addColumn<bool>("closed");
  QTest::newRow("closed, as by its close button or a signal") << true;
  QTest::newRow("destroyed, as by a second signal") << false;
}

void SettingsRoundTripTest::aWindowGoneBeforeStartUpLeavesTheStoredSettings() {
  QFETCH(bool, closed);
  ProgramFolder folder;
  StoreSettings(folder, {60, 50, 520, 960});
  const QString file = folder.FilePath(QStringLiteral("vnt.dat"));
  const QByteArray before = FileBytes(file);
  {
    TForm2 form(folder.Path());
    form.show();
    if (closed) QVERIFY(form.close());
    QVERIFY(!form.StartedUp());
  }
  QCOMPARE(FileBytes(file), before);
}

// One offscreen screen of 1920 x 1080 instead of the default 800 x 800.
int main(int argc, char** argv) {
  const vantrel::fixtures::TempFolder screens;
  QFile config(QFile::decodeName(screens.File("screens.json").c_str()));
  if (!config.open(QIODevice::WriteOnly) ||
      config.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0) {
    qFatal("cannot write the screen configuration");
  }
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
  vantrel::ErrorBoundaryApplication application(argc, argv);
  QCoreApplication::setApplicationName("Vantrel");
  SettingsRoundTripTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "settings_round_trip_test.moc"
