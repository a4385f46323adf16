#pragma once
// The tool's text on the terminal: the core's text is 8-bit, one byte one
// character (Latin-1); the terminal and JSON take UTF-8; the command line
// gives UTF-8. Paths are bytes and are never converted on their way out.

#include <string>
#include <string_view>

namespace vantrel {

// The core's 8-bit text as UTF-8.
std::string Utf8FromLatin1(std::string_view text);
// A message text of the core with its CR (and CR LF) line breaks as new
// lines, as a terminal breaks lines.
std::string MessageLines(std::string_view text);
// Text from the command line as the core's 8-bit text: characters beyond
// Latin-1 become '?'; bytes that are not UTF-8 are taken as they are.
std::string Latin1FromUtf8(std::string_view text);
// `bytes` as valid UTF-8: what is UTF-8 already stays, any other byte is
// taken as a Latin-1 character.
std::string ValidUtf8(std::string_view bytes);

}  // namespace vantrel
