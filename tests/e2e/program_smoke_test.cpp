// The built program itself, started offscreen in a program folder of its own
// with the board simulator as COM1: its first PC Connect reaches the board.

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "e2e_support.h"

namespace vantrel {

constexpr const char* kDefinition = "1LF2-0001~67~0~400~0~10~0~0~230~-1~~0~0~0~";

class ProgramSmokeTest : public QObject {
  Q_OBJECT

 private slots:
  void startedProgramSendsPcConnectToTheBoard() {
    gui_test::ProgramFolder folder;
    const QString program = folder.FilePath(QStringLiteral("vantrel"));
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_PROGRAM), program));
    auto board = e2e_test::StartBoard(folder, 1);
    // With no definition the program would wait for "No ROM files found" to be answered.
    folder.AddDefinition(kDefinition);

    QProcess process;
    process.setWorkingDirectory(folder.Path());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, {});
    QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));

    const bool queried = QTest::qWaitFor(
        [&] { return e2e_test::ReceivedBytes(folder).contains(QStringLiteral("01")); }, 15000);
    const bool stillRunning = process.state() == QProcess::Running;
    process.terminate();
    process.waitForFinished(5000);
    QVERIFY2(queried, process.readAllStandardError().constData());
    QVERIFY(stillRunning);
  }

  // Neither needs a display: with none, a window could not even open.
  void helpAndVersionAnswerWithoutAWindow() {
    struct Case {
      const char* option;
      const char* printed;
    };
    for (const Case& c : {Case{"--help", "Usage: vantrel"}, Case{"--version", "Vantrel v081022"}}) {
      QProcess process;
      auto environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
      environment.remove(QStringLiteral("DISPLAY"));
      environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
      process.setProcessEnvironment(environment);
      process.start(QStringLiteral(VANTREL_PROGRAM), {QString::fromLatin1(c.option)});
      QVERIFY(process.waitForFinished(10000));
      QCOMPARE(process.exitCode(), 0);
      QVERIFY2(process.readAllStandardOutput().startsWith(c.printed), c.option);
    }
  }

  // An interrupt or terminate signal closes the program as the window's close
  // button does: the settings are saved, the port is closed and its lock file
  // removed, and the exit status is 0.
  void aSignalClosesTheProgramTheNormalWay_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("interrupt") << SIGINT;
    QTest::newRow("terminate") << SIGTERM;
  }
  void aSignalClosesTheProgramTheNormalWay() {
    QFETCH(int, signal);
    gui_test::ProgramFolder folder;
    const QString program = folder.FilePath(QStringLiteral("vantrel"));
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_PROGRAM), program));
    auto board = e2e_test::StartBoard(folder, 1);
    folder.AddDefinition(kDefinition);  // no "No ROM files found" box to answer
    // Qt SerialPort locks a port with the file LCK..<device> in the system's lock folder.
    const QString lockName = QStringLiteral("LCK..") +
                             QString::fromStdString(board->DevicePath()).mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
    const auto lockFiles = [&] {
      QStringList found;
      for (const char* lockFolder : {"/var/lock", "/run/lock", "/tmp"}) {
        const QString path = QDir(QString::fromLatin1(lockFolder)).filePath(lockName);
        if (QFileInfo::exists(path)) found << path;
      }
      return found;
    };

    QProcess process;
    process.setWorkingDirectory(folder.Path());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, {});
    QVERIFY(process.waitForStarted(10000));
    QVERIFY(QTest::qWaitFor([&] { return e2e_test::ReceivedBytes(folder).contains(QStringLiteral("01")); }, 15000));
    QVERIFY(!lockFiles().isEmpty());
    QVERIFY(!QFileInfo::exists(folder.FilePath(QStringLiteral("vnt.dat"))));

    ::kill(static_cast<pid_t>(process.processId()), signal);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(QFileInfo::exists(folder.FilePath(QStringLiteral("vnt.dat"))));
    QCOMPARE(lockFiles(), QStringList());
  }
};

}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::ProgramSmokeTest)
#include "program_smoke_test.moc"
