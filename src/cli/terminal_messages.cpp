/*
 * Shows boxes and asks questions on standard error, flushing the log first so that log and box
 * lines come in order. A question takes the command line's answer when its exact text was given.
 * Otherwise it is a y/N prompt when both standard input and standard error are terminals, else No.
 */
#include "cli/terminal_messages.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "cli/terminal_prompt.h"
#include "cli/terminal_text.h"

namespace vantrel {

bool CanAsk() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1; }

void WriteMessage(std::string_view text) {
  const std::string bytes = ValidUtf8(MessageLines(text));
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

namespace {

// Writes `prompt` and reads the answer into `line`.
PromptEnd Answer(std::string_view prompt, int stopDescriptor, std::string& line) {
  std::fwrite(prompt.data(), 1, prompt.size(), stderr);
  std::fflush(stderr);
  const PromptEnd end = ReadLineUnlessStopped(stopDescriptor, line);
  // The cursor still sits after the prompt, so a new line is written first and the following text
  // starts on a line of its own.
  if (end != PromptEnd::kAnswered) {
    std::fputc('\n', stderr);  // the prompt's line is left unanswered
    std::fflush(stderr);
  }
  return end;
}

}  // namespace

bool WaitForEnter(std::string_view prompt, int stopDescriptor) {
  std::string line;
  return Answer(prompt, stopDescriptor, line) == PromptEnd::kAnswered;
}

std::optional<bool> AskYes(std::string_view prompt, int stopDescriptor) {
  std::string line;
  const PromptEnd end = Answer(std::string(prompt) + " [y/N] ", stopDescriptor, line);
  if (end == PromptEnd::kStopped) return std::nullopt;
  // Only y, Y, yes or Yes count as yes; an empty line or the end of input gives false.
  return end == PromptEnd::kAnswered && (line == "y" || line == "Y" || line == "yes" || line == "Yes");
}

void TerminalMessages::Show(std::string_view text) {
  log_.Flush();
  shown_.push_back(wording_.Word(text));
  WriteMessage(shown_.back());
}

bool TerminalMessages::Confirm(std::string_view text) {
  log_.Flush();
  asked_.emplace(text);
  // The text is looked up as given, before wording, and it is recorded for TakeAsked even when
  // answered from the command line.
  if (const auto answer = answers_.find(text); answer != answers_.end()) return answer->second;
  const std::string worded = wording_.Word(text);
  if (CanAsk()) return AskYes(ValidUtf8(MessageLines(worded)), stopDescriptor_).value_or(false);
  WriteMessage(worded);
  WriteMessage("(answered No: no terminal to ask)");
  return false;
}

}  // namespace vantrel
