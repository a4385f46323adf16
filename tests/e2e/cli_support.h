#pragma once
// vantrel-cli run as a user runs it: the built tool copied into a program
// folder of its own, with no display and no terminal, its status and both
// outputs kept.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "gui_support.h"

namespace vantrel::cli_test {

struct Run {
  int status = -1;
  QString out;
  QString err;
};

// The tool copied into `folder`, which is then its program folder.
inline QString InstallTool(const gui_test::ProgramFolder& folder) {
  const QString program = folder.FilePath(QStringLiteral("vantrel-cli"));
  if (!QFileInfo::exists(program)) QFile::copy(QStringLiteral(VANTREL_CLI), program);
  return program;
}

inline Run RunTool(const gui_test::ProgramFolder& folder, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(folder.Path());
  process.start(InstallTool(folder), arguments);
  process.closeWriteChannel();  // no terminal: nothing to answer questions
  if (!process.waitForFinished(60000)) process.kill();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

inline QString Report(const Run& run) {
  return QStringLiteral("status %1\nout:\n%2\nerr:\n%3").arg(run.status).arg(run.out, run.err);
}

}  // namespace vantrel::cli_test
