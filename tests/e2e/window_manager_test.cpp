// The built program on a real X display (Xvfb) with a real window manager
// (openbox), where windows have frames: its place and size come back exactly,
// start after start; a stored place no screen shows opens the window as
// without settings; and Qt scales it on a high-density screen. Offscreen
// windows have no frames and cannot show these.

#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <optional>

#include "e2e_support.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

constexpr int kPatienceMs = 15000;
// A loaded machine can take long to start the window manager; waiting costs
// nothing when it is quick.
constexpr int kManagerPatienceMs = 60000;
const QString kTitle = QStringLiteral("Vantrel - v081022");

// Where the window manager shows the main window, in screen pixels.
struct Placement {
  int clientLeft = 0, clientTop = 0, clientWidth = 0, clientHeight = 0;
  int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;  // _NET_FRAME_EXTENTS

  bool Framed() const { return frameTop > 0; }
  // left, top, height, width of the outer frame, as the settings file keeps them.
  QList<int> Outer() const {
    return {clientLeft - frameLeft, clientTop - frameTop, clientHeight + frameTop + frameBottom,
            clientWidth + frameLeft + frameRight};
  }
};

int Field(const QString& text, const QString& label) {
  const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(":\\s+(-?\\d+)"));
  return pattern.match(text).captured(1).toInt();
}

}  // namespace

class WindowManagerTest : public QObject {
  Q_OBJECT

 private:
  QString display_;
  QProcess xServer_;
  QProcess windowManager_;
  QTemporaryDir managerHome_;
  QString managerOutput_;

  QProcessEnvironment OnDisplay() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
  }

  // Runs an X tool on the display; its standard output, empty on failure.
  QString XTool(const QString& program, const QStringList& arguments, bool* succeeded = nullptr) const {
    QProcess tool;
    tool.setProcessEnvironment(OnDisplay());
    tool.start(program, arguments);
    const bool ran = tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (succeeded != nullptr) *succeeded = ran;
    return ran ? QString::fromLocal8Bit(tool.readAllStandardOutput()) : QString();
  }

  std::optional<Placement> FindMainWindow() const {
    const QString info = XTool(QStringLiteral("xwininfo"), {QStringLiteral("-name"), kTitle});
    if (info.isEmpty() || !info.contains(QStringLiteral("IsViewable"))) return std::nullopt;
    Placement place;
    place.clientLeft = Field(info, QStringLiteral("Absolute upper-left X"));
    place.clientTop = Field(info, QStringLiteral("Absolute upper-left Y"));
    place.clientWidth = Field(info, QStringLiteral("Width"));
    place.clientHeight = Field(info, QStringLiteral("Height"));
    const QString id = QRegularExpression(QStringLiteral("Window id: (0x[0-9a-f]+)")).match(info).captured(1);
    const QString extents = XTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto numbers = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (!numbers.hasMatch()) return std::nullopt;
    place.frameLeft = numbers.captured(1).toInt();
    place.frameRight = numbers.captured(2).toInt();
    place.frameTop = numbers.captured(3).toInt();
    place.frameBottom = numbers.captured(4).toInt();
    return place;
  }

  // Starts the program of `folder` on the display.
  void StartProgram(QProcess& process, const gui_test::ProgramFolder& folder) const {
    process.setWorkingDirectory(folder.Path());
    process.setProcessEnvironment(OnDisplay());
    process.start(folder.FilePath(QStringLiteral("vantrel")), {});
  }

  // Ends it the way a user's interrupt does; true when it ended well.
  static bool Interrupt(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    return process.waitForFinished(kPatienceMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
  }

  static QList<int> StoredGeometry(const gui_test::ProgramFolder& folder) {
    TextList lines;
    if (!LoadBinaryFile(folder.FilePath(QStringLiteral("vnt.dat")).toStdString(), lines)) return {};
    QList<int> geometry(4, -1);
    for (const std::string& line : lines) {
      const int item = std::stoi(line.substr(0, 3));
      if (item >= 3 && item <= 6) geometry[item - 3] = std::stoi(line.substr(3));
    }
    return geometry;
  }

  // Starts openbox and waits until it manages windows: a window manager that
  // follows the desktop conventions announces itself on the root window. A
  // manager that ends before that is started once more, since it is the
  // test's tool and not what is tested; what it printed goes into the report.
  bool StartWindowManager() {
    for (int attempt = 1; attempt <= 2; ++attempt) {
      windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
      if (!windowManager_.waitForStarted()) {
        managerOutput_ += QStringLiteral("openbox (Debian package openbox) did not start: ") +
                          windowManager_.errorString() + QLatin1Char('\n');
        return false;
      }
      bool xpropRan = false;
      const auto announced = [&] {
        return XTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                     &xpropRan)
            .contains(QStringLiteral("window id"));
      };
      // Whether it came in time is asked once more below, with the reason.
      (void)QTest::qWaitFor([&] { return windowManager_.state() != QProcess::Running || announced(); },
                            kManagerPatienceMs);
      managerOutput_ += QString::fromLocal8Bit(windowManager_.readAll());
      if (windowManager_.state() == QProcess::Running) {
        if (announced()) return true;
        managerOutput_ += xpropRan ? QStringLiteral("(still running, without announcing itself)\n")
                                   : QStringLiteral("(xprop of Debian package x11-utils did not run)\n");
        return false;
      }
      managerOutput_ += QStringLiteral("(openbox ended with status %1)\n").arg(windowManager_.exitCode());
    }
    return false;
  }

  // Starts the program of a new folder whose settings hold `stored` (left,
  // top, height, width; none: no settings) and gives where the window
  // manager shows its window; the close must save that place.
  void RunOnce(const std::optional<QList<int>>& stored, std::optional<Placement>& shown) {
    gui_test::ProgramFolder folder;
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_PROGRAM), folder.FilePath(QStringLiteral("vantrel"))));
    // With no definition the start-up would wait for "No ROM files found" to be answered.
    folder.AddDefinition("1LF2-0001~67~0~400~0~10~0~0~230~-1~~0~0~0~");
    if (stored) {
      const QList<int>& g = *stored;
      QVERIFY(SaveBinaryFile(folder.FilePath(QStringLiteral("vnt.dat")).toStdString(),
                             {"0001", "001-1", "0020", "003" + std::to_string(g[0]), "004" + std::to_string(g[1]),
                              "005" + std::to_string(g[2]), "006" + std::to_string(g[3])}));
    }
    QProcess program;
    StartProgram(program, folder);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const bool framed = QTest::qWaitFor(
        [&] {
          shown = FindMainWindow();
          return shown && shown->Framed();
        },
        kPatienceMs);
    QTest::qWait(500);  // a window the manager moves or resizes after framing it would show it now
    shown = FindMainWindow();
    const bool ended = Interrupt(program);
    QVERIFY2(framed && shown, "no framed window");
    QVERIFY2(ended, program.readAllStandardError().constData());
    QCOMPARE(StoredGeometry(folder), shown->Outer());
  }

 private slots:
  void initTestCase() {
    QVERIFY(managerHome_.isValid());
    // Xvfb picks a free display and writes its number to its standard output.
    xServer_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("2560x1600x24"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY2(xServer_.waitForStarted(), "Xvfb (Debian package xvfb) did not start");
    QVERIFY2(QTest::qWaitFor([&] { return xServer_.canReadLine(); }, kPatienceMs), "Xvfb gave no display");
    display_ = QStringLiteral(":") + QString::fromLatin1(xServer_.readLine()).trimmed();

    // The manager's own folders are empty ones, so a user's openbox settings
    // cannot move or undecorate the windows measured here.
    QProcessEnvironment managerEnvironment = OnDisplay();
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
      managerEnvironment.insert(QString::fromLatin1(folder), managerHome_.path());
    windowManager_.setProcessEnvironment(managerEnvironment);
    windowManager_.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY2(StartWindowManager(),
             qPrintable(QStringLiteral("openbox did not take over the display:\n") + managerOutput_));
  }

  void cleanupTestCase() {
    for (QProcess* process : {&windowManager_, &xServer_}) {
      process->terminate();
      if (!process->waitForFinished(5000)) process->kill();
    }
  }

  // Stored 60, 50, 520, 960 (left, top, height, width of the outer frame):
  // every start shows the frame exactly there, and every close stores the
  // same four numbers again.
  void placeAndSizeComeBackExactlyStartAfterStart() {
    gui_test::ProgramFolder folder;
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_PROGRAM), folder.FilePath(QStringLiteral("vantrel"))));
    // With no definition the start-up would wait for "No ROM files found" to be answered.
    folder.AddDefinition("1LF2-0001~67~0~400~0~10~0~0~230~-1~~0~0~0~");
    const QList<int> stored = {60, 50, 520, 960};
    QVERIFY(SaveBinaryFile(folder.FilePath(QStringLiteral("vnt.dat")).toStdString(),
                           {"0001", "001-1", "0020", "00360", "00450", "005520", "006960"}));

    for (int start = 1; start <= 4; ++start) {
      QProcess program;
      StartProgram(program, folder);
      QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
      std::optional<Placement> shown;
      const bool placed = QTest::qWaitFor(
          [&] {
            shown = FindMainWindow();
            return shown && shown->Framed() && shown->Outer() == stored;
          },
          kPatienceMs);
      const bool ended = Interrupt(program);
      QVERIFY2(placed, qPrintable(QStringLiteral("start %1: the frame is at %2 instead of 60, 50, 520, 960")
                                      .arg(start)
                                      .arg(shown ? QStringLiteral("%1, %2, %3, %4")
                                                       .arg(shown->Outer()[0])
                                                       .arg(shown->Outer()[1])
                                                       .arg(shown->Outer()[2])
                                                       .arg(shown->Outer()[3])
                                                 : QStringLiteral("no framed window"))));
      QVERIFY2(ended, program.readAllStandardError().constData());
      QCOMPARE(StoredGeometry(folder), stored);
    }
  }

  // On the one screen of 2560 x 1600: a window of 30000 x 30000, numbers whose
  // sums overflow, and a place on a second monitor unplugged since. Each opens
  // where and as large as a first start puts the window, and the close saves
  // that place.
  void aPlaceNoScreenShowsOpensTheWindowAsAtAFirstStart() {
    std::optional<Placement> first;
    RunOnce(std::nullopt, first);
    QVERIFY(first);
    QCOMPARE(first->clientWidth, kDesignClientWidth);
    QCOMPARE(first->clientHeight, kDesignClientHeight);
    const int maxInt = std::numeric_limits<int>::max();
    for (const QList<int>& stored : {QList<int>{10, 10, 30000, 30000}, QList<int>{maxInt, maxInt, maxInt, maxInt},
                                     QList<int>{3000, 100, 520, 960}}) {
      std::optional<Placement> shown;
      RunOnce(stored, shown);
      QVERIFY(shown);
      QCOMPARE(shown->Outer(), first->Outer());
      QCOMPARE(shown->clientWidth, kDesignClientWidth);
      QCOMPARE(shown->clientHeight, kDesignClientHeight);
    }
  }

  // On the one screen of 2560 x 1600: a place that shows the window only in
  // part (closed half past the right edge of a wider monitor, or past the
  // bottom of a higher one) opens it on the screen at its size, moved as
  // little as it can; the close saves that place.
  void aPlaceAScreenShowsInPartComesOntoTheScreen() {
    const struct {
      QList<int> stored, placed;  // left, top, height, width of the frame
    } cases[] = {
        {{2000, 100, 520, 960}, {1600, 100, 520, 960}},
        {{200, 1400, 520, 960}, {200, 1080, 520, 960}},
        {{2200, 1300, 520, 960}, {1600, 1080, 520, 960}},
    };
    for (const auto& c : cases) {
      std::optional<Placement> shown;
      RunOnce(c.stored, shown);
      QVERIFY(shown);
      QCOMPARE(shown->Outer(), c.placed);
    }
  }

  // A screen of 192 dots per inch, as a desktop at 200% announces it.
  void aHighDensityScreenShowsTheWindowTwiceAsLarge() {
    bool set = false;
    XTool(QStringLiteral("xprop"),
          {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("RESOURCE_MANAGER"), QStringLiteral("8s"),
           QStringLiteral("-set"), QStringLiteral("RESOURCE_MANAGER"), QStringLiteral("Xft.dpi:\t192")},
          &set);
    QVERIFY(set);
    gui_test::ProgramFolder folder;
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_PROGRAM), folder.FilePath(QStringLiteral("vantrel"))));
    // With no definition the start-up would wait for "No ROM files found" to be answered.
    folder.AddDefinition("1LF2-0001~67~0~400~0~10~0~0~230~-1~~0~0~0~");
    QProcess program;
    StartProgram(program, folder);
    std::optional<Placement> shown;
    const bool scaled = QTest::qWaitFor(
        [&] {
          shown = FindMainWindow();
          return shown && shown->clientWidth == 2 * kDesignClientWidth &&
                 shown->clientHeight == 2 * kDesignClientHeight;
        },
        kPatienceMs);
    const bool ended = Interrupt(program);
    XTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("RESOURCE_MANAGER")});
    QVERIFY2(scaled, qPrintable(QStringLiteral("the client area is %1 x %2")
                                    .arg(shown ? shown->clientWidth : 0)
                                    .arg(shown ? shown->clientHeight : 0)));
    QVERIFY(ended);
  }
};

}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::WindowManagerTest)
#include "window_manager_test.moc"
