#include "readout/fail_addresses.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The marks of the read's own lines: a line not as the program writes words
// fails, a word past the comparison data's end has no mark, and a chip's
// words sit from line (start mod 1024) on, in either bank.
TEST(FailAddressesTest, FailAddressesAreTheWordsMarkedFail) {
  struct Case {
    const char* name;
    std::int32_t romStart;
    std::vector<std::uint16_t> words;
    TextList reference;
    std::vector<std::int64_t> fails;
  };
  const Case cases[] = {
      {"no comparison data", 0, {1, 2, 3}, {}, {}},
      {"all match", 0, {0x1, 0x3FF}, {"001", "3FF"}, {}},
      {"one differs", 0x400, {0x1, 0x2, 0x3}, {"001", "002", "004"}, {0x402}},
      {"lower case is no match", 0, {0xFB}, {"0fb"}, {0}},
      {"beyond the last line: no mark", 0, {0x1, 0x2, 0x3}, {"001"}, {}},
      {"second bank, line start mod 1024", 0x10002, {0x5, 0x6}, {"000", "000", "005", "007"}, {0x10003}},
  };
  for (const Case& c : cases) {
    FinishedRead read;
    read.chip.iRomStart = c.romStart;
    read.words = c.words;
    read.reference = ReferenceWords(c.reference);
    EXPECT_EQ(FailAddresses(read), c.fails) << c.name;
  }
}

}  // namespace
}  // namespace vantrel
