#pragma once
// A line read from the terminal while a request to stop may come: the prompt
// never keeps the tool from stopping. Plain POSIX.

#include <string>

namespace vantrel {

enum class PromptEnd {
  kAnswered,    // a line came (without its line break)
  kEndOfInput,  // standard input ended or failed
  kStopped,     // `stopDescriptor` became readable first
};

// Reads one line from standard input, unless `stopDescriptor` (-1: none)
// becomes readable before the line is complete.
PromptEnd ReadLineUnlessStopped(int stopDescriptor, std::string& line);

}  // namespace vantrel
