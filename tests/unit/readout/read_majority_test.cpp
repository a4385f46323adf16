/*
 * Checks ReadsVerdict on three reads of one block: its report lines and the word-by-word majority.
 * Three equal reads give one line with their SHA-256. Otherwise each unstable word gets a line
 * with its address (the read's start plus the offset), its three values and the bits that differ,
 * then a count of unstable words.
 */
#include "readout/read_majority.h"

#include <gtest/gtest.h>

#include "readout/read_compare.h"
#include "readout_fixtures.h"

namespace vantrel {
namespace {

using fixtures::MadeUpWords;

TEST(ReadsVerdictTest, ThreeEqualReadsAgreeWithTheirDigest) {
  const std::vector<std::uint16_t> words = {0x232, 0x3FF, 0x000, 0x155};
  const SeriesVerdict verdict = ReadsVerdict({words, words, words}, 0);
  EXPECT_EQ(verdict.lines, (TextList{"", "3 reads agree, SHA-256 " + WordsSha256(words), ""}));
  EXPECT_EQ(verdict.majority, words);
}

// A word flipped in one read, a word with a different bit in each read (no
// two agree: each bit goes its own majority way), at the read's address.
TEST(ReadsVerdictTest, EveryUnstableWordWithItsBitsAndTheMajority) {
  const std::vector<std::uint16_t> sound = MadeUpWords(1024, 3);
  std::vector<std::uint16_t> second = sound, third = sound;
  // 0x41 flips bits 6 and 0, which gives "bits 6 0"; the other two reads agree, so the majority
  // keeps the sound word.
  second[0x1F] ^= 0x41;
  second[0x200] ^= 0x001;
  // Word 0x200 differs in all three reads (bit 0 in the second, bit 9 in the third), yet each
  // bit's majority gives back the sound value; 0x10400 + 0x200 is printed as 10600.
  third[0x200] ^= 0x200;
  const SeriesVerdict verdict = ReadsVerdict({sound, second, third}, 0x10400);
  char flipped[64], threeWays[64];
  std::snprintf(flipped, sizeof flipped, "1041F  %03X  %03X  %03X  bits 6 0", sound[0x1F], second[0x1F], sound[0x1F]);
  std::snprintf(threeWays, sizeof threeWays, "10600  %03X  %03X  %03X  bits 9 0", sound[0x200], second[0x200],
                third[0x200]);
  EXPECT_EQ(verdict.lines, (TextList{"", flipped, threeWays, "Majority of 3 reads: 2 unstable words", ""}));
  EXPECT_EQ(verdict.majority, sound);
}

// The odd read is put first, second and third in turn, so the majority must not depend on the
// order of the reads.
TEST(ReadsVerdictTest, TheMajorityWhicheverReadIsTheOddOne) {
  const std::vector<std::uint16_t> good = {0x100, 0x200}, bad = {0x100, 0x2C1};
  for (const ReadSeriesWords& reads : {ReadSeriesWords{bad, good, good}, ReadSeriesWords{good, bad, good},
                                       ReadSeriesWords{good, good, bad}}) {
    const SeriesVerdict verdict = ReadsVerdict(reads, 0);
    EXPECT_EQ(verdict.majority, good);
    EXPECT_EQ(verdict.lines.at(verdict.lines.size() - 2), "Majority of 3 reads: 1 unstable word");
  }
}

}  // namespace
}  // namespace vantrel
