#pragma once
// Numbers and flags as text: decimal and hexadecimal numbers (the one
// hexadecimal formatter), and flags as the stored files write them and the
// window shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Decimal text to a 32-bit integer: an optional sign followed by one or more
// decimal digits ("007" is 7). Anything else, including blanks and values
// outside the 32-bit range, gives `fallback`.
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);
// The same, with no value for text that is not such an integer.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// Upper-case hexadecimal text of at least `digits` digits, with leading zeros:
// every number the program writes in hexadecimal goes through here.
std::string IntToHex(std::uint32_t value, int digits);
// The same, appended to `text`: a line built word by word needs no string per
// number.
void AppendHex(std::string& text, std::uint32_t value, int digits);

// The value 0..15 of the first character as a hexadecimal digit, or -1.
int Hex2Decimal(std::string_view aStr);

// Hexadecimal text to integer; iDef for the empty text or any character that is
// no hexadecimal digit. The arithmetic wraps at 32 bits like the stored files
// expect: a ninth digit from the right adds nothing, and 80000000 and above
// come out negative.
std::int32_t StrToHexDef(std::string_view aStr, std::int32_t iDef);

// Text to flag: a decimal number is true unless it is zero; the words "True"
// and "False" count in any letter case. Anything else (the empty text too) is
// not a flag and gives no value.
std::optional<bool> TryStrToBool(std::string_view text);

// How flags are written: "-1" for true, "0" for false.
const char* BoolToStr(bool value);

// How flags are shown: "Y" or "N".
std::string BoolToYN(bool aValue);

}  // namespace vantrel
