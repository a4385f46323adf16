#pragma once
// The tool's text on the terminal. The core's text is 8-bit, one byte one
// character (Latin-1); the command line gives UTF-8, and the paths it names
// go into the core's messages as the bytes given. The terminal and JSON take
// UTF-8: a text is written with its UTF-8 sequences as they are (a path given
// as UTF-8) and any other byte as a Latin-1 character. (A Latin-1 text that
// happens to form a UTF-8 sequence, such as "\xC3\xA9", would show as that
// character: the program's own texts hold none, and a name in the catalogue
// would need two such letters in a row.)

#include <string>
#include <string_view>

namespace vantrel {

// A message text of the core with its CR (and CR LF) line breaks as new
// lines, as a terminal breaks lines.
std::string MessageLines(std::string_view text);
// Text from the command line as the core's 8-bit text: characters beyond
// Latin-1 become '?'; bytes that are not UTF-8 are taken as they are.
std::string Latin1FromUtf8(std::string_view text);
// The tool's text as valid UTF-8: what is UTF-8 already stays, any other
// byte is taken as a Latin-1 character.
std::string ValidUtf8(std::string_view bytes);

}  // namespace vantrel
