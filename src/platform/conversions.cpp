/*
 * Parses and formats the decimal, hexadecimal and flag text of stored files and dialogs; the
 * signed decimal parsing is shared by the integer and flag readers.
 */
#include "platform/conversions.h"

#include <algorithm>
#include <cctype>

namespace vantrel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
           // Each char goes through unsigned char first, since tolower is undefined for negative
           // values other than EOF.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Splits off an optional sign; returns the digits, or nothing when the rest
// is not a non-empty run of decimal digits.
std::optional<std::string_view> DecimalDigits(std::string_view text, bool& negative) {
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
  return text;
}

}  // namespace

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
  return TryStrToInt(text).value_or(fallback);
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  bool negative = false;
  const auto digits = DecimalDigits(text, negative);
  if (!digits) return std::nullopt;
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // magnitude of INT32_MIN
  for (char c : *digits) {
    value = value * 10 + (c - '0');
    // Stopping once the magnitude passes 2^31 keeps a long run of digits from overflowing the
    // 64-bit sum; "-2147483648" reaches exactly 2^31 and becomes INT32_MIN, while "2147483648"
    // passes here but fails the range check below.
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string IntToHex(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Eight places hold every nibble of a 32-bit value; the do-while writes "0" for zero.
  char buffer[8];
  int length = 0;
  do {
    buffer[length++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  // Padding only lengthens, never cuts: IntToHex(0x1A, 4) collects "A1", pads "00" and gives
  // "001A", while IntToHex(0x1A, 1) still gives "1A".
  std::string text(static_cast<std::size_t>(std::max(digits - length, 0)), '0');
  while (length > 0) text.push_back(buffer[--length]);
  return text;
}

std::optional<bool> TryStrToBool(std::string_view text) {
  bool negative = false;
  if (const auto digits = DecimalDigits(text, negative)) {
    // The sign is ignored: "-1" is true, while "+0" and "000" are false.
    return std::any_of(digits->begin(), digits->end(), [](char c) { return c != '0'; });
  }
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

const char* BoolToStr(bool value) { return value ? "-1" : "0"; }

}  // namespace vantrel
