/*
 * Checks the lines ReadVerdict writes for one read. It writes the word count, then the Fail count
 * with at most eight addresses, or a note when there is no reference. It adds a warning when every
 * word holds one value. Also checks OneValueOfAll and the line that refuses such a read as
 * comparison data.
 */
#include "readout/read_verdict.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// romStart is added to each Fail offset when addresses are printed; hasReference false replaces
// the Fail count with a note.
struct VerdictCase {
  const char* name;
  std::vector<std::uint16_t> words;
  std::int32_t romStart;
  bool hasReference;
  std::vector<std::int32_t> failed;
  TextList lines;
};

TEST(ReadVerdictTest, CountsWordsAndNamesTheFirstFailAddresses) {
  const std::vector<std::uint16_t> mixed = {0x232, 0x155, 0x000, 0x3FF};
  std::vector<std::uint16_t> many(1024);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::uint16_t>(i);
  std::vector<std::int32_t> everyOne(1024);
  for (std::int32_t i = 0; i < 1024; ++i) everyOne[static_cast<std::size_t>(i)] = i;
  // Fail 0x10 at start 0x10000 prints as 10010. With all 1024 words Fail only eight are named, and
  // an empty read still reports "0 words, 0 Fail".
  const VerdictCase cases[] = {
      {"all OK", mixed, 0x400, true, {}, {"4 words, 0 Fail"}},
      {"three Fail in the second bank", many, 0x10000, true, {0x10, 0x155, 0x3F0},
       {"1024 words, 3 Fail: 10010 10155 103F0"}},
      {"a single word", {0x232}, 0x400, true, {0}, {"1 word, 1 Fail: 0400"}},
      {"every word Fail: the first eight named", many, 0x400, true, everyOne,
       {"1024 words, 1024 Fail, the first 8: 0400 0401 0402 0403 0404 0405 0406 0407"}},
      {"no comparison data", mixed, 0x400, false, {}, {"4 words, no comparison data to mark them OK or Fail"}},
      {"an empty read", {}, 0x400, true, {}, {"0 words, 0 Fail"}},
  };
  for (const VerdictCase& c : cases) {
    EXPECT_EQ(ReadVerdict(c.words, c.romStart, c.hasReference, c.failed), c.lines) << c.name;
  }
}

// An empty socket reads 3FF throughout; a chip at another address may read 000.
TEST(ReadVerdictTest, WarnsWhenEveryWordIsTheSame) {
  const std::vector<std::uint16_t> blank(1024, 0x3FF);
  std::vector<std::int32_t> everyOne(1024);
  for (std::int32_t i = 0; i < 1024; ++i) everyOne[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(ReadVerdict(blank, 0x400, false, {}),
            (TextList{"1024 words, no comparison data to mark them OK or Fail",
                      "WARNING: all 1024 words read 3FF: the socket may be empty, or the chip sits at another "
                      "address"}));
  // The warning comes for 000 as well as 3FF, and also when a reference marks every word Fail; it
  // is the last line.
  EXPECT_EQ(ReadVerdict(std::vector<std::uint16_t>(2, 0x000), 0x400, true, {0, 1}).back(),
            "WARNING: all 2 words read 000: the socket may be empty, or the chip sits at another address");
  // With every word Fail and all words one value there are two lines: the count line and the
  // warning.
  EXPECT_EQ(ReadVerdict(blank, 0x400, true, everyOne).size(), 2u);
}

TEST(ReadVerdictTest, OneValueOnlyWhenTwoOrMoreWordsAllAgree) {
  EXPECT_EQ(OneValueOfAll({0x3FF, 0x3FF, 0x3FF}), std::optional<std::uint16_t>(0x3FF));
  EXPECT_EQ(OneValueOfAll({0x3FF, 0x3FF, 0x3FE}), std::nullopt);
  EXPECT_EQ(OneValueOfAll({0x3FE, 0x3FF, 0x3FF}), std::nullopt);
  // One word, or none, never counts as one value; it takes two or more words that agree.
  EXPECT_EQ(OneValueOfAll({0x3FF}), std::nullopt);
  EXPECT_EQ(OneValueOfAll({}), std::nullopt);
  EXPECT_EQ(NoComparisonOfferLine(0x3FF), "Not offered as comparison data: every word of the read is 3FF");
}

}  // namespace
}  // namespace vantrel
