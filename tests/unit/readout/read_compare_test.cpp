/*
 * Checks the text CompareLines writes after a read: a frame of blank lines, a headline against the
 * previous read (a SHA-256 digest when identical, otherwise the count and one line per differing
 * word), and, when comparison data is loaded, its count of differing words, their addresses and a
 * tally per bit of ones lost and gained.
 */
#include "readout/read_compare.h"

#include <gtest/gtest.h>

#include "platform/number_text.h"
#include "readout/word_text.h"
#include "readout_fixtures.h"

namespace vantrel {
namespace {

using fixtures::MadeUpRead;
using fixtures::MadeUpWords;

TextList ReferenceOf(const std::vector<std::uint16_t>& words) {
  TextList lines;
  for (const std::uint16_t word : words) lines.push_back(WordText(word));
  return lines;
}

TEST(CompareLinesTest, TwoIdenticalReadsGiveTheirDigest) {
  const FinishedRead read = MadeUpRead({0x232, 0x3FF, 0x000, 0x155});
  EXPECT_EQ(CompareLines(&read, read),
            (TextList{"",
                      "Compare last two reads of 1820-2105 33C: identical, SHA-256 "
                      "5e807739fd50bfad41b5c7faec9fa116b58431f9b9b2626fb943d7a8ec4a0b77",
                      ""}));
}

TEST(CompareLinesTest, OneWordWithTwoBitsAtTheReadsAddress) {
  // A start of 0x10400 puts word 0x1F at address 1041F in the differing-word line.
  const FinishedRead previous = MadeUpRead(MadeUpWords(1024, 8), "67", 0x10400);
  FinishedRead last = previous;
  last.words[0x1F] ^= 0x201;  // bits 9 and 0
  char line[64];
  std::snprintf(line, sizeof line, "1041F  %03X  %03X  bits 9 0", previous.words[0x1F], last.words[0x1F]);
  EXPECT_EQ(CompareLines(&previous, last),
            (TextList{"", "Compare last two reads of 1820-2105 67: 1 of 1024 words differ", line, ""}));
}

TEST(CompareLinesTest, OnlyOneReadSaysSo) {
  EXPECT_EQ(CompareLines(nullptr, MadeUpRead({1, 2, 3})),
            (TextList{"", "Compare last two reads of 1820-2105 33C: only one read so far", ""}));
}

TEST(CompareLinesTest, AStuckDataLineShowsAsOnesTurnedToZero) {
  const std::vector<std::uint16_t> good = MadeUpWords(1024, 21);
  FinishedRead read = MadeUpRead(good);
  read.reference = ReferenceWords(ReferenceOf(good));
  std::size_t ones = 0;
  TextList named;  // the first 32 words that differ, eight a line
  for (std::size_t i = 0; i < read.words.size(); ++i) {
    std::uint16_t& word = read.words[i];
    if ((word >> 6) & 1) {
      // A new "  at" line starts at the 1st, 9th, 17th and 25th differing word, so the first 32
      // fill four lines.
      if (ones < 32 && ones % 8 == 0) named.emplace_back("  at");
      if (ones < 32) named.back() += " " + IntToHex(static_cast<std::uint32_t>(read.chip.iRomStart) + i, 4);
      ++ones;
    }
    word &= static_cast<std::uint16_t>(~(1u << 6));  // data line 6 held low
  }
  // More than 32 are needed to reach the "and N more" line; the read is compared with itself, so
  // the headline shows the digest of the altered words.
  ASSERT_GT(ones, 32u);
  TextList expected = {"", "Compare last two reads of 1820-2105 33C: identical, SHA-256 " + WordsSha256(read.words),
                       "Against the comparison data: " + std::to_string(ones) + " of 1024 words differ"};
  expected.insert(expected.end(), named.begin(), named.end());
  expected.insert(expected.end(), {"  and " + std::to_string(ones - 32) + " more",
                                   "bit 6: 1->0 " + std::to_string(ones) + ", 0->1 0", ""});
  EXPECT_EQ(CompareLines(&read, read), expected);
  EXPECT_EQ(named.size(), 4u);
}

TEST(CompareLinesTest, ComparisonDataIsFoundLikeTheReadFindsIt) {
  // A read that starts in the middle of a block is compared with the lines
  // from (start mod 1024) on; a missing or unreadable line counts as a
  // difference without bits, and lower-case words count as words.
  TextList reference(0x100, "000");
  reference.insert(reference.end(), {"1ff", "200", "XYZ"});
  FinishedRead read = MadeUpRead({0x1FF, 0x201, 0x000, 0x004}, "33C", 0x2100);
  read.reference = ReferenceWords(reference);
  EXPECT_EQ(CompareLines(nullptr, read),
            (TextList{"", "Compare last two reads of 1820-2105 33C: only one read so far",
                      "Against the comparison data: 3 of 4 words differ", "  at 2101 2102 2103",
                      "bit 0: 1->0 0, 0->1 1", ""}));
  read.reference = ReferenceWords();  // none loaded: no such lines
  // Without reference words only the frame and the headline remain.
  EXPECT_EQ(CompareLines(nullptr, read).size(), 3u);
}

}  // namespace
}  // namespace vantrel
