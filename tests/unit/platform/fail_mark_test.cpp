/*
 * Checks MarkedFail against sample report lines. The marked ones carry a per-word Fail verdict, a
 * nonzero Fail count, a differing public image, an all-3FF warning or unstable words. The unmarked
 * ones include an OK verdict, an ERROR line, an upper-case FAIL, a zero count and a bare Fail.
 */
#include "platform/fail_mark.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(MarkedFailTest, FailMarksAndVerdictsOfAFailureCount) {
  const struct {
    const char* line;
    bool marked;
  } cases[] = {
      {"0403  2AA a exchange c[w]                    Fail  < 2AE >", true},
      {"0403  3FF No code found                      Fail", true},
      {"Reading: 5   Fail", true},
      {"0403  2AE a exchange c[w]                    OK", false},
      {"ERROR: Failed to load codes file", false},
      {"Query: PC Connect... >FAIL", false},
      {"1024 words, 3 Fail: 0403 05F4 07FF", true},
      {"1024 words, 1 Fail: 0613", true},
      {"1 word, 1 Fail: 0613", true},
      {"1024 words, 0 Fail", false},
      {"1024 words, no comparison data to mark them OK or Fail", false},
      {"Public image: 0400-07FF differ from 1818-0154 (25): a faulty chip, a bad contact or another revision", true},
      {"Public image: 0400-07FF are the words of 1818-0154 (25)", false},
      {"WARNING: all 1024 words read 3FF: the socket may be empty, or the chip sits at another address", true},
      {"Majority of 3 reads: 2 unstable words", true},
      {"3 reads agree, SHA-256 00ff", false},
      {"0400  000  001  000  bit 0", false},
      {"Fail", false},
      {"", false},
  };
  // The line is streamed into the failure message, so a mismatch names it.
  for (const auto& c : cases) EXPECT_EQ(MarkedFail(c.line), c.marked) << c.line;
}

}  // namespace
}  // namespace vantrel
