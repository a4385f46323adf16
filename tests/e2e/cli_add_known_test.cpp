// vantrel-cli add-known, the built program in a program folder of its own:
// it ends with status 3 whenever a definition was not saved, and says which
// file and why; a file it could not read is never written over.

#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include "e2e_support.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

using gui_test::ProgramFolder;

constexpr const char* kFile = "1818-0376-19C.rdf";

struct ToolRun {
  int status = -1;
  QString out;
  QString err;
  QString Report() const { return QStringLiteral("status %1\nout:\n%2\nerr:\n%3").arg(status).arg(out, err); }
};

// Runs `command` with `arguments`, its standard input closed.
ToolRun RunProgram(const QString& command, const QStringList& arguments) {
  QProcess process;
  process.start(command, arguments);
  process.closeWriteChannel();
  if (!process.waitForFinished(60000)) process.kill();
  ToolRun run;
  if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// The tool and the known chips table in the folder `place`.
void Install(const QString& place) {
  QFile::copy(QStringLiteral(VANTREL_CLI), place + QStringLiteral("/vantrel-cli"));
  QFile::copy(QStringLiteral(VANTREL_KNOWN_CHIPS_FILE), place + QStringLiteral("/known_chips.txt"));
}

ToolRun AddKnown(const ProgramFolder& folder, const QStringList& parts) {
  Install(folder.Path());
  return RunProgram(folder.FilePath(QStringLiteral("vantrel-cli")), QStringList{QStringLiteral("add-known"),
                                                                                 QStringLiteral("19C")} + parts);
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The output of `script`, run by sh in a mount namespace of its own, where
// it may mount what only it sees; empty with a skip where that is not allowed.
ToolRun RunInOwnMounts(const QString& script) { return RunProgram(QStringLiteral("unshare"), {"-m", "sh", "-c", script}); }

class CliAddKnownTest : public QObject {
  Q_OBJECT

 private slots:
  // What lies in the file's place is kept, the status is 3 and the output
  // names the file and the reason.
  void whatCannotBeReplacedEndsWithThree() {
    const QByteArray damaged(300, '\x9C');
    const struct {
      const char* what;
      std::function<void(const ProgramFolder&)> place;
      QString line;
    } cases[] = {
        {"a damaged file",
         [&damaged](const ProgramFolder& folder) {
           QFile file(folder.FilePath(QString::fromLatin1(kFile)));
           QVERIFY(file.open(QIODevice::WriteOnly));
           file.write(damaged);
         },
         QStringLiteral("1818-0376-19C.rdf could not be read as a definition, and is not replaced")},
        {"a name held by another definition",
         [](const ProgramFolder& folder) {
           QFile file(folder.FilePath(QString::fromLatin1(kFile)));
           QVERIFY(file.open(QIODevice::WriteOnly));
           const std::string bytes = EncodeBinaryList({"VT-0101~21~0~400~0~0~-1~0~230~0~~0~0~-1~"});
           file.write(bytes.data(), static_cast<qint64>(bytes.size()));
         },
         QStringLiteral("1818-0376-19C.rdf holds the definition VT-0101-21, not 1818-0376-19C, and is not replaced")},
        {"a folder", [](const ProgramFolder& folder) { QVERIFY(QDir(folder.Path()).mkdir(QString::fromLatin1(kFile))); },
         QStringLiteral("1818-0376-19C.rdf could not be written: not a plain file")},
        {"a link to /dev/null",
         [](const ProgramFolder& folder) {
           QVERIFY(QFile::link(QStringLiteral("/dev/null"), folder.FilePath(QString::fromLatin1(kFile))));
         },
         QStringLiteral("1818-0376-19C.rdf could not be written: not a plain file")},
        {"a dangling link",
         [](const ProgramFolder& folder) {
           QVERIFY(QFile::link(folder.FilePath(QStringLiteral("gone/x.rdf")), folder.FilePath(QString::fromLatin1(kFile))));
         },
         QStringLiteral("1818-0376-19C.rdf could not be written: No such file or directory")},
    };
    for (const auto& c : cases) {
      ProgramFolder folder;
      c.place(folder);
      const QByteArray before = Bytes(folder.FilePath(QString::fromLatin1(kFile)));
      const ToolRun run = AddKnown(folder, {QStringLiteral("1818-0376")});
      QVERIFY2(run.status == 3, qPrintable(QString::fromLatin1(c.what) + QLatin1Char('\n') + run.Report()));
      QVERIFY2((run.out + run.err).contains(c.line), qPrintable(QString::fromLatin1(c.what) + QLatin1Char('\n') + run.Report()));
      QCOMPARE(Bytes(folder.FilePath(QString::fromLatin1(kFile))), before);
    }
  }

  void aPartNamedTwiceIsSaidSo() {
    ProgramFolder folder;
    const ToolRun run = AddKnown(folder, {QStringLiteral("1818-0376"), QStringLiteral("1818-0376")});
    QVERIFY2(run.status == 3, qPrintable(run.Report()));
    QVERIFY2(run.err.contains(QStringLiteral("vantrel-cli: the part 1818-0376 is named twice")), qPrintable(run.Report()));
    QVERIFY2(!run.err.contains(QStringLiteral("has no part")), qPrintable(run.Report()));
    QVERIFY(!QFileInfo::exists(folder.FilePath(QString::fromLatin1(kFile))));
  }

  // The program folder on a full file system of the test's own.
  void aFullDiskEndsWithThree() {
    ProgramFolder folder;
    const QString disk = folder.FilePath(QStringLiteral("disk"));
    QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("disk")));
    const qint64 room = QFileInfo(QStringLiteral(VANTREL_CLI)).size() + 1024 * 1024;
    // Every path is the test's own temporary folder: no quote inside.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=%1 vantrel-full %2 || exit 99; "
                       "cp %3 %4 %2/ || exit 98; "
                       "dd if=/dev/zero of=%2/filler bs=4096 2>/dev/null; "
                       "cd %2 && ./vantrel-cli add-known 19C 1818-0376; echo \"status $?\"; ls %2")
            .arg(room)
            .arg(disk, QStringLiteral(VANTREL_CLI), QStringLiteral(VANTREL_KNOWN_CHIPS_FILE));
    const ToolRun run = RunInOwnMounts(script);
    if (run.status == 99 || run.status == 127) QSKIP("no small file system can be mounted here");
    QVERIFY2(run.out.contains(QStringLiteral("1818-0376-19C.rdf could not be written: No space left on device")),
             qPrintable(run.Report()));
    QVERIFY2(run.out.contains(QStringLiteral("status 3\n")), qPrintable(run.Report()));
    QVERIFY2(!run.out.contains(QString::fromLatin1(kFile) + QLatin1Char('\n')), qPrintable(run.Report()));
  }

  // The program folder the user may not write, as the user nobody.
  void aFolderTheUserMayNotWriteEndsWithThree() {
    if (::geteuid() != 0) QSKIP("needs root to become nobody");
    ProgramFolder folder;
    const QString place = folder.FilePath(QStringLiteral("place"));
    QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("place")));
    Install(place);
    QVERIFY(::chmod(QFile::encodeName(folder.Path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(place).constData(), 0555) == 0);
    const ToolRun run = RunProgram(QStringLiteral("setpriv"),
                                   {"--reuid=nobody", "--regid=nogroup", "--clear-groups", place + "/vantrel-cli",
                                    "add-known", "19C", "1818-0376"});
    QVERIFY2(run.status == 3, qPrintable(run.Report()));
    QVERIFY2(run.out.contains(QStringLiteral("1818-0376-19C.rdf could not be written: Permission denied")),
             qPrintable(run.Report()));
  }
};

}  // namespace
}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::CliAddKnownTest)
#include "cli_add_known_test.moc"
