/*
 * Converts the log's Latin-1 lines to UTF-8 text, with one LF after each line.
 */
#include "readout/log_text.h"

namespace vantrel {

std::string LogFileText(const TextList& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 1;
  std::string text;
  // Reserves the ASCII size plus an eighth for the bytes that grow to two.
  text.reserve(size + size / 8);
  for (const std::string& line : lines) {
    // Runs of plain ASCII go over as they are; only Latin-1 letters grow.
    std::size_t from = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
      const unsigned char byte = static_cast<unsigned char>(line[at]);
      if (byte < 0x80) continue;
      text.append(line, from, at - from);
      // A byte from 0x80 to 0xFF becomes two bytes: 0xE9 gives 0xC3 0xA9.
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      from = at + 1;
    }
    text.append(line, from, std::string::npos);
    text.push_back('\n');
  }
  return text;
}

}  // namespace vantrel
