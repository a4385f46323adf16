/*
 * Checks how a read is matched against comparison (.hfl) files: DifferingWords counts the words a
 * file's lines disagree with, IdentifyLines turns per-file counts and unreadable names into the
 * Identify report, and IdentifyChip does both over a real folder, naming a file by its catalogue
 * definition or else by its base name. Every report shown is framed by a leading and a trailing
 * blank line.
 */
#include "readout/identify_chip.h"

#include <gtest/gtest.h>

#include "../../support/temp_folder.h"
#include "catalogue/definition_line.h"
#include "readout/word_text.h"
#include "readout_fixtures.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

using fixtures::MadeUpWords;
using fixtures::TempFolder;

TextList LinesOf(const std::vector<std::uint16_t>& words) {
  TextList lines;
  for (const std::uint16_t word : words) lines.push_back(WordText(word));
  return lines;
}

// Flips bits 0 and 6 of words 0, 7, 14 and so on, count of them, so exactly count words differ;
// words must hold more than (count - 1) * 7 entries.
std::vector<std::uint16_t> WithFlips(std::vector<std::uint16_t> words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) words[i * 7] ^= 0x41;
  return words;
}

TEST(DifferingWordsTest, CountsAtTheReadsLength) {
  const std::vector<std::uint16_t> words = {0x232, 0x3FF, 0x000, 0x155};
  struct Case {
    const char* what;
    TextList lines;
    std::size_t differing;
  };
  // Against four words: an empty line and 3FG both fail to parse, 400 is past 10 bits, and lines
  // past the fourth are ignored.
  const Case cases[] = {
      {"the same words", {"232", "3FF", "000", "155"}, 0},
      {"lower case and short digits are the same words", {"232", "3ff", "0", "155"}, 0},
      {"a longer file counts only the read's words", {"232", "3FF", "000", "155", "001", "002"}, 0},
      {"lines missing at the end differ", {"232", "3FF"}, 2},
      {"an empty file differs everywhere", {}, 4},
      {"a line that is no word differs", {"232", "3FG", "", "155"}, 2},
      {"a word above 10 bits differs", {"232", "400", "000", "155"}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(DifferingWords(words, c.lines), c.differing) << c.what;
}

// Entries are name, file and differing count; only zero counts are reported, in the order their
// names sort, and the entry with 3 differing words is left out.
TEST(IdentifyLinesTest, NamesEveryFileThatMatchesAndNothingElse) {
  EXPECT_EQ(IdentifyLines(1024,
                          {{"VT-0303 67", "VT-0303-67.hfl", 3},
                           {"VT-0101 21", "VT-0101-21.hfl", 0},
                           {"1820-2105 33C", "1820-2105-33C.hfl", 0}},
                          {}),
            (TextList{"", "Identify: the last read matches 1820-2105 33C (1820-2105-33C.hfl)",
                      "Identify: the last read matches VT-0101 21 (VT-0101-21.hfl)", ""}));
}

// No zero count, so the three lowest follow: C with 3, then A and D with 9 ordered by file name,
// and B with 1024 is cut.
TEST(IdentifyLinesTest, WithoutAMatchTheThreeClosestTiesByFileName) {
  EXPECT_EQ(IdentifyLines(1024,
                          {{"D", "d.hfl", 9}, {"C", "c.hfl", 3}, {"B", "b.hfl", 1024}, {"A", "a.hfl", 9}}, {}),
            (TextList{"", "Identify: no comparison data matches the last read word for word",
                      "closest: C, 3 of 1024 words differ", "closest: A, 9 of 1024 words differ",
                      "closest: D, 9 of 1024 words differ", ""}));
}

// Only a file that differs in at most one word in eight is close: 128 of 1024.
TEST(IdentifyLinesTest, AFileThatDiffersInMoreThanOneWordInEightIsNotClose) {
  const std::string noMatch = "Identify: no comparison data matches the last read word for word";
  const std::string nothingClose =
      "Identify: nothing is close: every comparison data file differs in more than one word in 8";
  // 128 of 1024 is exactly one in eight and counts as close, 129 is over; with 4 words one
  // difference is a quarter, so nothing is close.
  EXPECT_EQ(IdentifyLines(1024, {{"A", "a.hfl", 128}, {"B", "b.hfl", 129}, {"C", "c.hfl", 1021}}, {}),
            (TextList{"", noMatch, "closest: A, 128 of 1024 words differ", ""}));
  EXPECT_EQ(IdentifyLines(1024, {{"B", "b.hfl", 129}, {"C", "c.hfl", 1021}}, {}),
            (TextList{"", noMatch, nothingClose, ""}));
  EXPECT_EQ(IdentifyLines(4, {{"A", "a.hfl", 1}}, {}), (TextList{"", noMatch, nothingClose, ""}));
}

TEST(IdentifyLinesTest, NoComparisonDataSaysSo) {
  EXPECT_EQ(IdentifyLines(1024, {}, {}),
            (TextList{"", "Identify: there is no comparison data (.hfl file) in the program folder", ""}));
  // With an unreadable file and no readable one, the report says nothing could be read and then
  // names the file.
  EXPECT_EQ(IdentifyLines(1024, {}, {"bad.hfl"}),
            (TextList{"", "Identify: no comparison data could be read", "Identify: could not read bad.hfl", ""}));
}

// Real files: the definitions name their comparison data, a file without a
// definition goes by its base name, a damaged file is named and skipped.
TEST(IdentifyChipTest, ComparesEveryComparisonFileOfTheFolder) {
  TempFolder folder;
  const std::vector<std::uint16_t> read = MadeUpWords(1024, 5);
  // VT-0101-21 differs in 3 words and ORPHAN-25 in 1; the .rdf beside them is not comparison data,
  // and damaged.hfl is not a list file.
  ASSERT_TRUE(SaveBinaryFile(folder.File("VT-0101-21.hfl"), LinesOf(WithFlips(read, 3))));
  ASSERT_TRUE(SaveBinaryFile(folder.File("VT-0303-67.hfl"), LinesOf(MadeUpWords(1024, 6))));
  ASSERT_TRUE(SaveBinaryFile(folder.File("ORPHAN-25.hfl"), LinesOf(WithFlips(read, 1))));
  ASSERT_TRUE(SaveBinaryFile(folder.File("VT-0101-21.rdf"), {"VT-0101~21~0~400~0~0~0~0~230~-1~x~0~0~0~"}));
  fixtures::WriteBytes(folder.File("damaged.hfl"), "not a list file");
  const DefinitionList catalogue = {DefinitionOfLine("VT-0101~21~0~400~0~0~0~0~230~-1~x~0~0~0~"),
                                    DefinitionOfLine("VT-0303~67~10000~400~0~0~0~0~230~0~x~0~0~0~")};

  const TextList lines = IdentifyChip(read, folder.WithSeparator(), catalogue);
  // Six lines: the frame, the no-match line, two closest entries ordered by count, and the
  // unreadable file.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "Identify: no comparison data matches the last read word for word");
  EXPECT_EQ(lines[2], "closest: ORPHAN-25, 1 of 1024 words differ");
  EXPECT_EQ(lines[3], "closest: VT-0101 21, 3 of 1024 words differ");  // VT-0303 67 is another chip
  EXPECT_EQ(lines[4], "Identify: could not read damaged.hfl");

  // Overwriting VT-0303-67.hfl with the read itself makes it an exact match, named by the
  // catalogue's part and model.
  ASSERT_TRUE(SaveBinaryFile(folder.File("VT-0303-67.hfl"), LinesOf(read)));
  EXPECT_EQ(IdentifyChip(read, folder.WithSeparator(), catalogue)[1],
            "Identify: the last read matches VT-0303 67 (VT-0303-67.hfl)");
}

TEST(IdentifyChipTest, AFolderWithoutComparisonData) {
  TempFolder folder;
  // A definition file alone, with no .hfl beside it, counts as no comparison data.
  ASSERT_TRUE(SaveBinaryFile(folder.File("VT-0101-21.rdf"), {"VT-0101~21~0~400~0~0~0~0~230~-1~x~0~0~0~"}));
  EXPECT_EQ(IdentifyChip(MadeUpWords(16, 1), folder.WithSeparator(), {})[1],
            "Identify: there is no comparison data (.hfl file) in the program folder");
}

}  // namespace
}  // namespace vantrel
