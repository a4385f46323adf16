#pragma once
// Text as the log pane and the stored records need it: padding, bare file
// names and the fields of tilde records.

#include <string>
#include <string_view>

namespace vantrel {

// aStr with blanks appended up to iLength; a longer text is never cut.
std::string PadString(std::string_view aStr, int iLength);

// The bare file name of a path, up to its first ".".
std::string GetFileText(std::string_view aFile);

// Field aIndex (from 0) of a tilde record, a line of fields each followed by
// "~". Only a field that a "~" ends is found; anything else (a negative
// index, text after the last "~") is empty.
std::string GTW(std::string_view aStr, int aIndex);

}  // namespace vantrel
