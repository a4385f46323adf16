/*
 * Converts between text and numbers. Decimal text is parsed with an optional sign and a 32-bit
 * range check. Hexadecimal is written in upper case and parsed with 32-bit wrap-around. Flags are
 * read from digits or the words True and False. The decimal parser and the flag parser share one
 * sign-and-digits splitter, so both accept the same shape of number.
 */
#include "platform/number_text.h"

#include <algorithm>
#include <cctype>

namespace vantrel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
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
  // A lone sign, an empty text, blanks and any non-digit all give nothing.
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
  // The bound is 2^31, not INT32_MAX, so "-2147483648" gets through the loop. "2147483648" gets
  // through too, and is refused below once the sign is known. Checking in the loop keeps a long
  // run of digits from overflowing.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // magnitude of INT32_MIN
  for (char c : *digits) {
    value = value * 10 + (c - '0');
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string IntToHex(std::uint32_t value, int digits) {
  std::string text;
  AppendHex(text, value, digits);
  return text;
}

void AppendHex(std::string& text, std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The digits fill the buffer from its end, with the leading zeros of up to
  // eight digits, so the usual word costs one append.
  char buffer[8];
  // The do-while writes at least one digit, so zero gives "0" even when `digits` is zero or less.
  int first = 8;
  do {
    buffer[--first] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (first > 0 && 8 - first < digits) buffer[--first] = '0';
  // Zeros beyond eight go in first, since a 32-bit value never needs more than eight digits.
  if (digits > 8) text.append(static_cast<std::size_t>(digits - 8), '0');
  text.append(buffer + first, static_cast<std::size_t>(8 - first));
}

std::optional<bool> TryStrToBool(std::string_view text) {
  bool negative = false;
  if (const auto digits = DecimalDigits(text, negative)) {
    // The sign is ignored: "-1" and "+2" are true, "000" and "-0" false.
    return std::any_of(digits->begin(), digits->end(), [](char c) { return c != '0'; });
  }
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

const char* BoolToStr(bool value) { return value ? "-1" : "0"; }

// Only the first character counts: "A7" gives 10.
int Hex2Decimal(std::string_view aStr) {
  if (aStr.empty()) return -1;
  const char c = aStr.front();
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::int32_t StrToHexDef(std::string_view aStr, std::int32_t iDef) {
  if (aStr.empty()) return iDef;
  // Unsigned, so the 32-bit wrap-around is defined.
  std::uint32_t sum = 0;
  std::uint32_t weight = 1;
  // Digits are read from the right. Once the weight reaches 16^8 it wraps to zero, so "1FFFFFFFF"
  // sums to 0xFFFFFFFF and comes out as -1.
  for (auto it = aStr.rbegin(); it != aStr.rend(); ++it) {
    // Each character goes in as a one-character view, since Hex2Decimal reads only the first.
    const int digit = Hex2Decimal(std::string_view(&*it, 1));
    if (digit < 0) return iDef;
    sum += static_cast<std::uint32_t>(digit) * weight;
    weight *= 16;
  }
  return static_cast<std::int32_t>(sum);
}

std::string BoolToYN(bool aValue) { return aValue ? "Y" : "N"; }

}  // namespace vantrel
