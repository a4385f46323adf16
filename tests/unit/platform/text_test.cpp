/*
 * Checks GTW, which takes one field of a tilde-separated record, PadString, which widens text with
 * blanks, and GetFileText, which gives a path's bare file name.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace vantrel {
namespace {

struct FieldCase {
  std::string_view record;
  int index;
  std::string_view field;
};

class GTWTest : public ::testing::TestWithParam<FieldCase> {};

// A field counts only when a tilde ends it, so trailing text, an index past the last tilde or
// below zero, and a record without a tilde all give an empty field; blanks inside a field are
// kept.
TEST_P(GTWTest, FindsOnlyFieldsThatATildeEnds) {
  EXPECT_EQ(GTW(GetParam().record, GetParam().index), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Cases, GTWTest, ::testing::Values(
    FieldCase{"A~B~C~", 0, "A"},
    FieldCase{"A~B~C~", 2, "C"},
    FieldCase{"A~B~C", 2, ""},  // text after the last "~"
    FieldCase{"A~~C~", 1, ""},
    FieldCase{"A~~C~", 2, "C"},
    FieldCase{"A~B~C~", 3, ""},
    FieldCase{"A~B~C~", -1, ""},
    FieldCase{"~", 0, ""},
    FieldCase{"", 0, ""},
    FieldCase{"no tilde", 0, ""},
    FieldCase{" x ~ y ~", 1, " y "}));

TEST(PadStringTest, AppendsBlanksButNeverCuts) {
  EXPECT_EQ(PadString("67", 6), "67    ");
  EXPECT_EQ(PadString("", 2), "  ");
  EXPECT_EQ(PadString("abc", 3), "abc");
  EXPECT_EQ(PadString("1818-02290", 3), "1818-02290");
  EXPECT_EQ(PadString("x", 0), "x");
  EXPECT_EQ(PadString("x", -4), "x");
}

// Folders end at a backslash, slash or colon, so a dot in a folder name is ignored, and a name
// starting with a dot is empty.
TEST(GetFileTextTest, GivesTheBareNameUpToItsFirstDot) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"C:\\x\\AB-CD-67.rdf", "AB-CD-67"},
      {"A.B.rdf", "A"},
      {"/opt/vantrel/1818-0229-67.rdf", "1818-0229-67"},
      {"1818-0229-67.rdf", "1818-0229-67"},
      {"C:name.rdf", "name"},
      {"folder.d/name", "name"},
      {"noextension", "noextension"},
      {".hidden", ""},
      {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(GetFileText(path), name) << path;
}

}  // namespace
}  // namespace vantrel
