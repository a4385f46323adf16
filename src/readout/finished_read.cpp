#include "readout/finished_read.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text.h"

namespace vantrel {

std::optional<std::uint16_t> ParseWord(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
    if (value > 0x3FF) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<std::vector<std::uint16_t>> ParseWords(const TextList& lines) {
  std::vector<std::uint16_t> words;
  words.reserve(lines.size());
  for (const std::string& line : lines) {
    const std::optional<std::uint16_t> word = ParseWord(line);
    if (!word) return std::nullopt;
    words.push_back(*word);
  }
  return words;
}

std::string AddressText(std::int64_t address) {
  return IntToHex(static_cast<std::uint32_t>(address), 4);
}

std::string WordText(std::uint16_t word) {
  return IntToHex(word & 0xFFFu, 3);
}

std::string Iso8601(const LocalTime& time) {
  const int offset = std::abs(time.utcOffsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second, time.utcOffsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

}  // namespace vantrel
