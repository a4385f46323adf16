// StrToIntDef and TryStrToBool against a plain reading of their rules: an
// optional sign and decimal digits make a number; a flag is a number (true
// unless zero) or "true"/"false" in any letter case.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/number_text.h"

namespace {

// The digits of a decimal number with its sign split off; nothing otherwise.
std::optional<std::string_view> Digits(std::string_view text, bool& negative) {
  negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return text;
}

std::int32_t ReferenceInt(std::string_view text, std::int32_t fallback) {
  bool negative = false;
  auto digits = Digits(text, negative);
  if (!digits) return fallback;
  while (digits->size() > 1 && digits->front() == '0') digits->remove_prefix(1);
  if (digits->size() > 10) return fallback;
  std::int64_t value = 0;
  std::from_chars(digits->data(), digits->data() + digits->size(), value);
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return fallback;
  return static_cast<std::int32_t>(value);
}

std::optional<bool> ReferenceBool(std::string_view text) {
  bool negative = false;
  if (const auto digits = Digits(text, negative)) return digits->find_first_not_of('0') != std::string_view::npos;
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int32_t fallback = 0;
  if (size >= sizeof fallback) {
    std::memcpy(&fallback, data, sizeof fallback);
    data += sizeof fallback;
    size -= sizeof fallback;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (vantrel::StrToIntDef(text, fallback) != ReferenceInt(text, fallback)) std::abort();
  if (vantrel::TryStrToBool(text) != ReferenceBool(text)) std::abort();
  return 0;
}
