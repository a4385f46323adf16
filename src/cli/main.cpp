// vantrel-cli: the reader board from a terminal, on the program folder's files.

#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_session.h"
#include "cli/stop_signals.h"

int main(int argc, char* argv[]) {
  // Before any file is opened: a closed standard descriptor must not become
  // the port or a pipe of the tool's own.
  vantrel::OpenClosedStandardDescriptors();
  const vantrel::CliArguments arguments = vantrel::ParseCliArguments(std::vector<std::string>(argv + 1, argv + argc));
  std::fputs(arguments.output.c_str(), stdout);
  std::fputs(arguments.error.c_str(), stderr);
  if (!arguments.request) return arguments.status;
  QCoreApplication application(argc, argv);
  vantrel::CliSession session(*arguments.request, QCoreApplication::applicationDirPath());
  return session.Run();
}
