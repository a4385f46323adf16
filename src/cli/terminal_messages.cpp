#include "cli/terminal_messages.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/qt/latin1.h"

namespace vantrel {

bool CanAsk() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1; }

void WriteMessage(std::string_view text) {
  const QByteArray bytes = ScreenText(text).toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

bool WaitForEnter(std::string_view prompt) {
  std::fwrite(prompt.data(), 1, prompt.size(), stderr);
  std::fflush(stderr);
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line));
}

bool AskYes(std::string_view prompt) {
  std::fwrite(prompt.data(), 1, prompt.size(), stderr);
  std::fputs(" [y/N] ", stderr);
  std::fflush(stderr);
  std::string line;
  if (!std::getline(std::cin, line)) return false;
  return line == "y" || line == "Y" || line == "yes" || line == "Yes";
}

void TerminalMessages::Show(std::string_view text) {
  log_.Flush();
  WriteMessage(text);
}

bool TerminalMessages::Confirm(std::string_view text) {
  log_.Flush();
  if (const auto answer = answers_.find(text); answer != answers_.end()) return answer->second;
  if (CanAsk()) return AskYes(ScreenText(text).toUtf8().toStdString());
  WriteMessage(text);
  WriteMessage("(answered No: no terminal to ask)");
  return false;
}

}  // namespace vantrel
