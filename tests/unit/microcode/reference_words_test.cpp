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
    EXPECT_EQ(words.Matches(i, c.word.value_or(0)), c.matchesItsWord);
    EXPECT_FALSE(words.Matches(i, static_cast<std::uint16_t>(c.word.value_or(0) ^ 1)));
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
  EXPECT_FALSE(words.Matches(1, 0x001));
  EXPECT_EQ(words.Text(1), "");
  EXPECT_TRUE(ReferenceWords().empty());
}

}  // namespace
}  // namespace vantrel
