#pragma once
// Number and flag conversions of text, as the stored files and dialogs need them.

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

// Upper-case hexadecimal text of at least `digits` digits, with leading zeros.
std::string IntToHex(std::uint32_t value, int digits);

// Text to flag: a decimal number is true unless it is zero; the words "True"
// and "False" count in any letter case. Anything else (the empty text too) is
// not a flag and gives no value.
std::optional<bool> TryStrToBool(std::string_view text);

// How flags are written: "-1" for true, "0" for false.
const char* BoolToStr(bool value);

}  // namespace vantrel
