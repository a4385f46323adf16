// The built program itself, started offscreen in a program folder of its own
// with the board simulator as COM1: its first PC Connect reaches the board.

#include <QFile>
#include <QProcess>
#include <QTest>

#include "e2e_support.h"

namespace vantrel {

class ProgramSmokeTest : public QObject {
  Q_OBJECT

 private slots:
  void startedProgramSendsPcConnectToTheBoard() {
    gui_test::ProgramFolder folder;
    const QString program = folder.FilePath(QStringLiteral("vantrel"));
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_PROGRAM), program));
    auto board = e2e_test::StartBoard(folder, 1);
    // With no definition the program would wait for "No ROM files found" to be answered.
    folder.AddDefinition("1LF2-0001~67~0~400~0~10~0~0~230~-1~~0~0~0~");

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
};

}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::ProgramSmokeTest)
#include "program_smoke_test.moc"
