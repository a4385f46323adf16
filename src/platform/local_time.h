#pragma once
// A moment on the user's clock, and its text. The core has no clock of its
// own: the shell gives it the time.

#include <string>

namespace vantrel {

struct LocalTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int utcOffsetMinutes = 0;  // east of UTC is positive
};

// "2026-12-13T01:02:03+01:00"
std::string Iso8601(const LocalTime& time);

}  // namespace vantrel
