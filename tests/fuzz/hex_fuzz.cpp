// StrToHexDef against a plain reading of the same rule: all characters must
// be hexadecimal digits, and only the last eight of them count (32 bits).
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/number_text.h"

namespace {

std::int32_t Reference(std::string_view text, std::int32_t fallback) {
  if (text.empty()) return fallback;
  for (char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) return fallback;
  }
  const std::string_view low = text.substr(text.size() > 8 ? text.size() - 8 : 0);
  std::uint32_t value = 0;
  std::from_chars(low.data(), low.data() + low.size(), value, 16);
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int32_t fallback = -1;
  if (size >= sizeof fallback) {
    std::memcpy(&fallback, data, sizeof fallback);
    data += sizeof fallback;
    size -= sizeof fallback;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (vantrel::StrToHexDef(text, fallback) != Reference(text, fallback)) std::abort();
  const int digit = vantrel::Hex2Decimal(text);
  if (digit < -1 || digit > 15) std::abort();
  return 0;
}
