// Reference words as a comparison file holds them: the form the program
// writes is matched by a read's word, other forms keep their text.

#include <gtest/gtest.h>

#include "microcode/reference_words.h"

namespace vantrel {
namespace {

struct LineCase {
  const char* text;
  std::optional<std::uint16_t> word;  // in either case
  bool matchesItsWord;                // three upper-case digits
};

TEST(ReferenceWordsTest, EachLineIsReadOnceForItsWordItsMatchAndItsText) {
  const LineCase cases[] = {
      {"0A3", 0x0A3, true},  {"3FF", 0x3FF, true},  {"000", 0x000, true},   {"0a3", 0x0A3, false},
      {"A3", 0x0A3, false},  {"00A3", 0x0A3, false}, {"400", std::nullopt, false}, {"FFF", std::nullopt, false},
      {"", std::nullopt, false}, {" 0A3", std::nullopt, false}, {"XYZ", std::nullopt, false},
      {"0000000000000A3", 0x0A3, false},
  };
  TextList lines;
  for (const LineCase& c : cases) lines.push_back(c.text);
  const ReferenceWords words(lines);
  ASSERT_EQ(words.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineCase& c = cases[i];
    SCOPED_TRACE(c.text);
    EXPECT_EQ(words.Word(i), c.word);
    EXPECT_EQ(words.Text(i), c.text);
    EXPECT_EQ(MatchesReference(words, i, c.word.value_or(0), MatchRule::kAsWritten), c.matchesItsWord);
    EXPECT_FALSE(MatchesReference(words, i, static_cast<std::uint16_t>(c.word.value_or(0) ^ 1), MatchRule::kAsWritten));
  }
}

// A line that is no word shows in a mark as it is, but for its control
// characters and its length: the log pane gets neither.
TEST(ReferenceWordsTest, ALineThatIsNoWordIsShownWithoutControlCharacters) {
  const ReferenceWords words(TextList{"x\x1b[2J\r\ny", std::string(100, 'z') + "\x07", "zz\x7f\x85", "0a3\x01"});
  EXPECT_EQ(words.Text(0), "x?[2J??y");
  EXPECT_EQ(words.Text(1), std::string(kShownTextLength, 'z'));
  EXPECT_EQ(words.Text(2), "zz??");
  EXPECT_EQ(words.Text(3), "0a3?");
  EXPECT_EQ(words.Word(0), std::nullopt);
}

TEST(ReferenceWordsTest, LinesBeyondTheEndHoldNothing) {
  const ReferenceWords words(TextList{"001"});
  EXPECT_EQ(words.Word(1), std::nullopt);
  EXPECT_FALSE(MatchesReference(words, 1, 0x001, MatchRule::kAsWritten));
  EXPECT_FALSE(MatchesReference(words, 1, 0x001, MatchRule::kSameValue));
  EXPECT_EQ(words.Text(1), "");
  EXPECT_TRUE(ReferenceWords().empty());
}

// The one rule for the line of a word: the start's place in its 1024-word
// block plus the word's offset, in either bank.
TEST(ReferenceRuleTest, AWordsLineIsItsStartsPlaceInItsBlockPlusItsOffset) {
  struct Case {
    const char* what;
    std::int32_t romStart;
    std::size_t offset;
    std::size_t line;
  };
  const Case cases[] = {
      {"start 0, first word", 0, 0, 0},
      {"start 0, last word of the block", 0, 0x3FF, 0x3FF},
      {"start 400 (3FF + 1), first word", 0x3FF + 1, 0, 0},
      {"start 400, word 5", 0x400, 5, 5},
      {"second bank 10400", 0x10400, 7, 7},
      {"512-word chip in the upper half of its block", 0x600, 0, 0x200},
      {"512-word chip, its last word", 0x600, 0x1FF, 0x3FF},
      {"second bank, start inside its block", 0x10002, 1, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(ReferenceLine(c.romStart, c.offset), c.line) << c.what;
}

// The read's marks take a word's line only as the program writes it; Compare
// Reads and Identify take any line that reads as the word.
TEST(ReferenceRuleTest, TheMarksAreStrictAboutFormCompareAndIdentifyAreNot) {
  struct Case {
    const char* text;
    bool asWritten;
    bool sameValue;
  };
  const Case cases[] = {
      {"0FB", true, true},   {"0fb", false, true},  {"0Fb", false, true},  {"FB", false, true},
      {"00FB", false, true}, {" 0FB", false, false}, {"0FB ", false, false}, {"0 FB", false, false},
      {"", false, false},    {"0F?", false, false}, {"1FB", false, false}, {"0FB\r", false, false},
  };
  TextList lines;
  for (const Case& c : cases) lines.push_back(c.text);
  const ReferenceWords reference(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(MatchesReference(reference, i, 0x0FB, MatchRule::kAsWritten), cases[i].asWritten);
    EXPECT_EQ(MatchesReference(reference, i, 0x0FB, MatchRule::kSameValue), cases[i].sameValue);
  }
  for (const MatchRule rule : {MatchRule::kAsWritten, MatchRule::kSameValue}) {
    EXPECT_FALSE(MatchesReference(reference, lines.size(), 0x0FB, rule)) << "beyond the end";
  }
}

}  // namespace
}  // namespace vantrel
