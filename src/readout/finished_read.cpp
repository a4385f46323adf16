/*
 * Text forms of a finished read's values: an address and a word as fixed-width hex, and a local
 * time as ISO 8601 with its UTC offset.
 */
#include "readout/finished_read.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text.h"

namespace vantrel {

std::string AddressText(std::int64_t address) {
  return IntToHex(static_cast<std::uint32_t>(address), 4);
}

std::string WordText(std::uint16_t word) {
  // The mask keeps the value within three hex digits, so 0x3FF prints as "3FF".
  return IntToHex(word & 0xFFFu, 3);
}

std::string Iso8601(const LocalTime& time) {
  // The sign comes from the offset and its magnitude is split into hours and minutes: -330 gives
  // "-05:30".
  const int offset = std::abs(time.utcOffsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second, time.utcOffsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

}  // namespace vantrel
