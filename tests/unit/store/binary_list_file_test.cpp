/*
 * Checks the scrambled list-file format from both directions: EncodeBinaryList and
 * DecodeBinaryList on bytes in memory, GetStreamString reading one CR-ended line at a time,
 * DeleteComments on lines already read, and SaveBinaryFile, LoadBinaryFile and LoadBinaryFileHead
 * on real files in a TempFolder. Expected files are written as plain text and passed through
 * Scrambled, so each case shows the layout directly: a tag line, a decimal count of body bytes,
 * then lines each ended by CR LF. The file tests separate two kinds of failed load. A path that
 * cannot be opened leaves the list untouched, while a file that opens but does not decode leaves
 * it empty.
 */
#include "store/binary_list_file.h"

#include <gtest/gtest.h>

#include "../../support/temp_folder.h"

namespace vantrel {
namespace {

using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

// The same XOR turns plain bytes into file bytes and back.
std::string Scrambled(std::string_view plain) {
  std::string bytes(plain);
  // Each byte goes through uint8_t before the XOR, so bytes above 0x7F give the same result
  // whether char is signed or not.
  for (char& c : bytes) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ iDecryptVal);
  return bytes;
}

// --- what is written

struct LayoutCase {
  TextList list;
  std::string_view plainFile;  // the file before scrambling
};

class EncodeBinaryListTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(EncodeBinaryListTest, WritesTagCountAndBodyScrambled) {
  EXPECT_EQ(EncodeBinaryList(GetParam().list), Scrambled(GetParam().plainFile));
}

// The count covers body bytes only. For {"a", "b"} the body "a\r\nb\r\n" is 6 bytes. For {""} it
// is a lone CR LF, 2 bytes. An empty list has count 0 and no body. "0003\r\n" and "001-1\r\n" give
// 6 + 7 = 13.
INSTANTIATE_TEST_SUITE_P(Cases, EncodeBinaryListTest, ::testing::Values(
    LayoutCase{{}, "NeWe\r0\r"},
    LayoutCase{{"a", "b"}, "NeWe\r6\ra\r\nb\r\n"},
    LayoutCase{{""}, "NeWe\r2\r\r\n"},
    LayoutCase{{"0003", "001-1"}, "NeWe\r13\r0003\r\n001-1\r\n"}));

// --- what is read

struct DecodeCase {
  std::string_view name;
  std::string_view plainFile;
  bool complete;
  TextList lines;
};

class DecodeBinaryListTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeBinaryListTest, ReadsTheBodyThatTheCountNames) {
  // The stale entry shows that the output is replaced outright, on success and on failure alike:
  // every failing case below expects an empty list, not the old entry.
  TextList list{"left over from before"};
  EXPECT_EQ(DecodeBinaryList(Scrambled(GetParam().plainFile), list), GetParam().complete);
  EXPECT_EQ(list, GetParam().lines);
}

// The tag line's content is ignored, and the body breaks at CR LF, a lone CR or a lone LF, with no
// break needed after the last line. Only the first count bytes are read. For "ShorterCount", 4
// takes "a\r\nb" and gives a and b. The count must be plain non-negative decimal and no larger
// than what follows. 2147483647 fits in an int but exceeds the 4 remaining bytes, so it fails like
// 10.
INSTANTIATE_TEST_SUITE_P(Cases, DecodeBinaryListTest, ::testing::Values(
    DecodeCase{"TwoLines", "NeWe\r6\ra\r\nb\r\n", true, {"a", "b"}},
    DecodeCase{"EmptyList", "NeWe\r0\r", true, {}},
    DecodeCase{"OneEmptyLine", "NeWe\r2\r\r\n", true, {""}},
    DecodeCase{"AnyTagLine", "Junk\r6\ra\r\nb\r\n", true, {"a", "b"}},
    DecodeCase{"EmptyTagLine", "\r3\ra\r\n", true, {"a"}},
    DecodeCase{"LoneCrBreaks", "NeWe\r4\ra\rb\r", true, {"a", "b"}},
    DecodeCase{"LoneLfBreaks", "NeWe\r4\ra\nb\n", true, {"a", "b"}},
    DecodeCase{"LastLineWithoutBreak", "NeWe\r4\ra\r\nb", true, {"a", "b"}},
    DecodeCase{"OneByteBody", "NeWe\r1\r\n", true, {""}},
    DecodeCase{"ShorterCountUsesTheFirstBytes", "NeWe\r4\ra\r\nb\r\nc\r\n", true, {"a", "b"}},
    DecodeCase{"BytesAfterTheBodyIgnored", "NeWe\r3\ra\r\ntrailing", true, {"a"}},
    DecodeCase{"CountZeroIgnoresABody", "NeWe\r0\ra\r\n", true, {}},
    DecodeCase{"LeadingZerosInCount", "NeWe\r003\ra\r\n", true, {"a"}},
    DecodeCase{"LongerCountFails", "NeWe\r10\ra\r\n", false, {}},
    DecodeCase{"EmptyCountFails", "NeWe\r\ra\r\n", false, {}},
    DecodeCase{"WordCountFails", "NeWe\rsix\ra\r\n", false, {}},
    DecodeCase{"NegativeCountFails", "NeWe\r-1\ra\r\n", false, {}},
    DecodeCase{"HugeCountFails", "NeWe\r2147483647\ra\r\n", false, {}},
    DecodeCase{"OverflowingCountFails", "NeWe\r99999999999\ra\r\n", false, {}},
    DecodeCase{"EmptyFileFails", "", false, {}},
    DecodeCase{"TagWithoutCrFails", "NeWe", false, {}},
    DecodeCase{"CountWithoutCrFails", "NeWe\r6", false, {}},
    DecodeCase{"NothingAfterTagFails", "NeWe\r", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryListRoundTripTest, EveryByteButCrAndLfSurvives) {
  std::string line;
  for (int value = 0; value < 256; ++value) {
    // All 254 other byte values, NUL and bytes above 0x7F included, go into one line. The empty
    // line between two copies checks that a blank line survives too.
    if (value != '\r' && value != '\n') line.push_back(static_cast<char>(value));
  }
  const TextList list{line, "", line};
  TextList back;
  ASSERT_TRUE(DecodeBinaryList(EncodeBinaryList(list), back));
  EXPECT_EQ(back, list);
}

TEST(BinaryListRoundTripTest, CrOrLfInsideALineSplitsIt) {
  TextList back;
  // A CR or LF inside a line is written raw, so decoding reads it as a line break and two lines
  // come back as four.
  ASSERT_TRUE(DecodeBinaryList(EncodeBinaryList({"a\rb", "c\nd"}), back));
  EXPECT_EQ(back, (TextList{"a", "b", "c", "d"}));
}

// --- one line at a time

TEST(GetStreamStringTest, ReadsUpToEachCrAndStopsAtTheEnd) {
  // Traced: the first call stops at the CR at index 2 and moves past it to 3. The second finds a
  // CR at once, giving an empty line and position 4. The third reaches the end with no CR, so it
  // returns false with "c" at 5. The fourth starts at the end and returns true with an empty line,
  // position unchanged. The "stale" value shows that the line is overwritten, not appended to.
  const std::string bytes = Scrambled("ab\r\rc");
  std::size_t position = 0;
  std::string line = "stale";
  EXPECT_TRUE(GetStreamString(bytes, position, line));
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(position, 3u);
  EXPECT_TRUE(GetStreamString(bytes, position, line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(position, 4u);
  EXPECT_FALSE(GetStreamString(bytes, position, line));  // "c" has no CR
  EXPECT_EQ(line, "c");
  EXPECT_EQ(position, 5u);
  EXPECT_TRUE(GetStreamString(bytes, position, line));  // nothing left is no failure
  EXPECT_EQ(line, "");
  EXPECT_EQ(position, 5u);
}

TEST(GetStreamStringTest, KeepsALineFeedAsACharacter) {
  // Only CR ends a line here, unlike DecodeBinaryList, which also breaks at LF, so the leading LF
  // stays part of the line.
  const std::string bytes = Scrambled("\na\r");
  std::size_t position = 0;
  std::string line;
  EXPECT_TRUE(GetStreamString(bytes, position, line));
  EXPECT_EQ(line, "\na");
}

// --- comments in the codes file

struct CommentCase {
  TextList before;
  TextList after;
};

class DeleteCommentsTest : public ::testing::TestWithParam<CommentCase> {};

TEST_P(DeleteCommentsTest, StripsCommentsAndBlankLines) {
  TextList list = GetParam().before;
  DeleteComments(list);
  EXPECT_EQ(list, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteCommentsTest, ::testing::Values(
    CommentCase{{"A~B~   // note"}, {"A~B~"}},
    CommentCase{{"A\tB"}, {"A B"}},
    CommentCase{{"A~\t\t"}, {"A~"}},
    CommentCase{{"// only a comment", "X~"}, {"X~"}},
    CommentCase{{"    ", "X~"}, {"X~"}},
    CommentCase{{"\t", "", "X~", "//", "Y~"}, {"X~", "Y~"}},
    CommentCase{{"  lead~"}, {"  lead~"}},
    CommentCase{{"a//b//c"}, {"a"}},
    CommentCase{{"http://x~"}, {"http:"}},
    CommentCase{{"a/b~ / c"}, {"a/b~ / c"}},
    CommentCase{{"x", "", "", "y", ""}, {"x", "y"}},
    CommentCase{{}, {}}));

// --- files

TEST(BinaryListFileTest, SavesAndLoadsTheSameLines) {
  TempFolder folder;
  const std::string path = folder.File("codes.dat");
  // The empty line and the spaces between tildes must come back unchanged: saving and loading
  // neither drops nor trims lines.
  const TextList list{"0~NOP~0~", "", "1~   ~-1~"};
  ASSERT_TRUE(SaveBinaryFile(path, list));
  // The file holds exactly the in-memory encoding, with nothing added before or after.
  EXPECT_EQ(ReadBytes(path), EncodeBinaryList(list));
  TextList back;
  ASSERT_TRUE(LoadBinaryFile(path, back));
  EXPECT_EQ(back, list);
}

TEST(BinaryListFileTest, AnEmptyListIsSavedAndLoaded) {
  TempFolder folder;
  const std::string path = folder.File("empty.dat");
  ASSERT_TRUE(SaveBinaryFile(path, {}));
  // A file with count 0 loads as success with an empty list, not as a failure that keeps "stale".
  TextList back{"stale"};
  EXPECT_TRUE(LoadBinaryFile(path, back));
  EXPECT_TRUE(back.empty());
}

TEST(BinaryListFileTest, SavingReplacesTheEarlierFileWhole) {
  TempFolder folder;
  const std::string path = folder.File("list.dat");
  // Fifty long lines go first, so a save that wrote only over the start would leave old bytes
  // after the short list. The folder listing below shows that no side file is left after the
  // replace.
  ASSERT_TRUE(SaveBinaryFile(path, TextList(50, "a long earlier line of the list")));
  ASSERT_TRUE(SaveBinaryFile(path, {"short"}));
  EXPECT_EQ(ReadBytes(path), EncodeBinaryList({"short"}));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"list.dat"});
}

TEST(BinaryListFileTest, AMissingFileLeavesTheListAsItWas) {
  TempFolder folder;
  TextList list{"kept"};
  // A path that cannot be opened returns false and does not touch the list, unlike a damaged file
  // below.
  EXPECT_FALSE(LoadBinaryFile(folder.File("missing.dat"), list));
  EXPECT_EQ(list, TextList{"kept"});
}

TEST(BinaryListFileTest, AFolderIsNoFileAndLeavesTheListAsItWas) {
  TempFolder folder;
  TextList list{"kept"};
  EXPECT_FALSE(LoadBinaryFile(folder.Path().string(), list));
  EXPECT_EQ(list, TextList{"kept"});
}

TEST(BinaryListFileTest, ADamagedFileEmptiesTheList) {
  TempFolder folder;
  struct Case {
    std::string_view name;
    std::string bytes;
  };
  // Each case opens but does not decode. The truncated case keeps 20 bytes: the 8-byte header
  // "NeWe\r25\r" and 12 of the 25 body bytes the count names. The plain-text case has the right
  // layout but is unscrambled.
  const Case cases[] = {
      {"zero bytes", ""},
      {"truncated body", EncodeBinaryList({"first line", "second line"}).substr(0, 20)},
      {"plain text", "NeWe\r6\ra\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same path is rewritten on each pass, so each case sees only its own bytes.
    WriteBytes(folder.File("bad.dat"), c.bytes);
    TextList list{"stale"};
    EXPECT_FALSE(LoadBinaryFile(folder.File("bad.dat"), list));
    EXPECT_TRUE(list.empty());
  }
}

// The head of a file is its first lines as the whole load gives them, however
// the lines end and wherever a piece of the reading ends.
TEST(BinaryListFileTest, TheHeadOfAFileIsItsFirstLinesAsTheWholeLoadGivesThem) {
  TempFolder folder;
  const std::string path = folder.File("words.hfl");
  // A CR LF across the first 64 KB piece, then every kind of line end, and a
  // last line without one.
  const std::string body = std::string(65535, 'a') + "\r\n" + "0A3\r1FF\n\n2B\r\n\r\rlast";
  // The header is built by hand with the count taken from body.size(). 65535 a's put the CR at
  // body offset 65535, the last byte of a 65536-byte piece, and its LF at the first byte of the
  // next. A reader that treated them apart would see an extra empty line.
  WriteBytes(path, Scrambled("NeWe\r" + std::to_string(body.size()) + "\r" + body));
  TextList whole;
  ASSERT_TRUE(LoadBinaryFile(path, whole));
  // The 8 lines are the run of a's, "0A3", "1FF", the empty line between two LFs, "2B", two empty
  // lines from the two lone CRs, and "last".
  ASSERT_EQ(whole.size(), 8u);
  for (std::size_t maxLines : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{7},
                               std::size_t{8}, std::size_t{100}}) {
    SCOPED_TRACE(maxLines);
    TextList head{"stale"};
    ASSERT_TRUE(LoadBinaryFileHead(path, maxLines, head));
    // The expected head is the first min(maxLines, 8) lines of the whole load, so 0 gives an empty
    // head and 100 gives all 8.
    EXPECT_EQ(head, TextList(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min(maxLines, whole.size()))));
  }

  TextList kept{"kept"};
  EXPECT_FALSE(LoadBinaryFileHead(folder.File("missing.dat"), 3, kept));
  EXPECT_FALSE(LoadBinaryFileHead(folder.Path().string(), 3, kept));
  EXPECT_EQ(kept, TextList{"kept"});
  for (const std::string& damaged :
       {std::string(), EncodeBinaryList({"first line", "second line"}).substr(0, 20), std::string("NeWe\r6\ra\r\nb\r\n")}) {
    WriteBytes(path, damaged);
    TextList list{"stale"};
    EXPECT_FALSE(LoadBinaryFileHead(path, 1, list));
    EXPECT_TRUE(list.empty());
  }
}

TEST(BinaryListFileTest, AFailedSaveReturnsFalseAndLeavesNoFile) {
  TempFolder folder;
  // The "missing" subfolder does not exist, and the empty folder afterwards shows that no partial
  // or temporary file stays behind.
  EXPECT_FALSE(SaveBinaryFile(folder.File("missing/list.dat"), {"a"}));
  EXPECT_TRUE(folder.Names().empty());
}

TEST(BinaryListFileTest, AFailedSaveLeavesWhatWasThereUnchanged) {
  TempFolder folder;
  // A folder in the file's place: the save fails at the rename.
  std::filesystem::create_directory(folder.Path() / "list.dat");
  WriteBytes(folder.File("list.dat/inside"), "kept");
  EXPECT_FALSE(SaveBinaryFile(folder.File("list.dat"), {"a"}));
  // The inner file still reading "kept" shows that the folder was neither removed nor emptied. The
  // listing shows that no temporary file was left beside it.
  EXPECT_EQ(ReadBytes(folder.File("list.dat/inside")), "kept");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"list.dat"});
}

}  // namespace
}  // namespace vantrel
