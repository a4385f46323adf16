/*
 * Formats a LocalTime as ISO 8601 text with a signed hours-and-minutes offset from UTC.
 */
#include "platform/local_time.h"

#include <cstdio>
#include <cstdlib>

namespace vantrel {

std::string Iso8601(const LocalTime& time) {
  // An offset of -90 minutes gives "-01:30": the sign comes from the signed value, the digits from
  // its magnitude.
  const int offset = std::abs(time.utcOffsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second, time.utcOffsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

}  // namespace vantrel
