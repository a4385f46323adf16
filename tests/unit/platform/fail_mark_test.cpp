#include "platform/fail_mark.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(MarkedFailTest, OnlyTheFailMarkOfAWordOrARegisterCounts) {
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
      {"1024 words, 3 Fail: 0403 05F4 07FF", false},
      {"Fail", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkedFail(c.line), c.marked) << c.line;
}

}  // namespace
}  // namespace vantrel
