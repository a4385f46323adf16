/*
 * Checks Iso8601 on four times, whose last field is the offset from UTC in minutes: 60 gives
 * +01:00, -210 gives -03:30 and 345 gives +05:45.
 */
#include "platform/local_time.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(Iso8601Test, WritesTheMomentWithItsOffsetFromUtc) {
  struct Case {
    LocalTime time;
    const char* text;
  };
  const Case cases[] = {
      {{2026, 12, 13, 1, 2, 3, 60}, "2026-12-13T01:02:03+01:00"},
      {{2026, 1, 5, 23, 59, 59, 0}, "2026-01-05T23:59:59+00:00"},
      {{1999, 7, 1, 12, 0, 0, -210}, "1999-07-01T12:00:00-03:30"},
      {{2026, 3, 29, 2, 30, 0, 345}, "2026-03-29T02:30:00+05:45"},
  };
  for (const Case& c : cases) EXPECT_EQ(Iso8601(c.time), c.text);
}

}  // namespace
}  // namespace vantrel
