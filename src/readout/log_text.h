#pragma once
// Save Log As: the log pane's lines as a text file.

#include <string>

#include "platform/text_list.h"

namespace vantrel {

// The lines (8-bit text, one byte one character) as UTF-8, each ended by LF.
std::string LogFileText(const TextList& lines);

}  // namespace vantrel
