/*
 * Checks that SplitLines breaks text at CR LF, a lone CR and a lone LF, that ListText ends each
 * line with CR LF, and that the two undo each other.
 */
#include "platform/text_list.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct SplitCase {
  std::string_view text;
  TextList lines;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

// Each parameter pairs a text with the lines SplitLines must give.
TEST_P(SplitLinesTest, BreaksAtEveryKindOfLineEnd) {
  EXPECT_EQ(SplitLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitLinesTest, ::testing::Values(
    SplitCase{"", {}},
    SplitCase{"a", {"a"}},
    SplitCase{"a\r\n", {"a"}},           // a break at the very end adds no line
    SplitCase{"a\r\nb\r\n", {"a", "b"}},
    SplitCase{"a\rb\r", {"a", "b"}},     // lone CR
    SplitCase{"a\nb\n", {"a", "b"}},     // lone LF
    SplitCase{"a\r\rb", {"a", "", "b"}},
    SplitCase{"\r\n", {""}},
    SplitCase{"\n\r", {"", ""}},         // LF CR is two breaks, not one
    SplitCase{"\r\r\n", {"", ""}},
    SplitCase{"a\r\n\r\n", {"a", ""}},
    SplitCase{"  x \t", {"  x \t"}}));

TEST(ListTextTest, EndsEveryLineWithCrLf) {
  EXPECT_EQ(ListText({}), "");
  EXPECT_EQ(ListText({""}), "\r\n");
  EXPECT_EQ(ListText({"a", "b"}), "a\r\nb\r\n");
}

TEST(ListTextTest, SplittingTheTextGivesTheLinesBack) {
  // Empty lines and NUL and 0xff bytes survive the trip through text and back.
  const TextList lines{"", "first", "", std::string("\0\xff", 2), "last"};
  EXPECT_EQ(SplitLines(ListText(lines)), lines);
}

// The old lines go, and the trailing LF adds no empty line.
TEST(ListTextTest, SetListTextReplacesTheLines) {
  TextList list{"old", "lines"};
  SetListText(list, "new\n");
  EXPECT_EQ(list, TextList{"new"});
}

}  // namespace
}  // namespace vantrel
