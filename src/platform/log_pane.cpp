/*
 * Closes a "..." log line with its result word, then leaves an empty line.
 */
#include "platform/log_pane.h"

#include <string>

namespace vantrel {

void AddResultText(LogPane& log, int iType) {
  const std::string last = log.LastLine();
  if (last.find("...") != std::string::npos) log.ReplaceLastLine(last + aResults[iType]);
  log.AppendLine("");
}

}  // namespace vantrel
