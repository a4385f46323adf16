// Building the opcode table from the codes file and loading the comparison
// data, on real files; writing the comparison file of a read.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "microcode_fixture.h"
#include "../../support/as_nobody.h"
#include "../../support/small_disk.h"

namespace vantrel {
namespace {

using fixtures::CodeRecord;
using fixtures::MicrocodeTest;
using Kind = fakes::ScriptedMessages::Kind;

// The comparison file is named from this ident plus .hfl in the fixture's folder, as the writes
// below show.
constexpr std::string_view kIdent = "1818-0229-67";

TEST_F(MicrocodeTest, MissingCodesFileStopsWithItsMessageAndKeepsTheTable) {
  WriteCodes({CodeRecord("1", "one")});
  WriteComparison(kIdent, {"001"});
  ASSERT_TRUE(Build("67", false, kIdent));
  // Removing the codes file after one good build shows what a failed build leaves of the table the
  // first build made.
  std::filesystem::remove(folder.File("OCM.dat"));

  messages.Expect(Kind::Message);
  EXPECT_FALSE(Build("67", true, kIdent));
  EXPECT_EQ(messages.shown.back(), "ERROR: Failed to load codes file");
  // The table from the first build survives the failure, while the comparison list, cleared first,
  // stays empty.
  EXPECT_EQ(microcode.aOpCodes.size(), 1024u);
  EXPECT_EQ(microcode.aOpCodes[1].acdText, "one");
  EXPECT_TRUE(microcode.compList.empty()) << "the comparison list is cleared first";
}

TEST_F(MicrocodeTest, DamagedCodesFileIsNotLoaded) {
  // A cut-off encoding fails to load, and with no build before it the table stays empty.
  fixtures::WriteBytes(folder.File("OCM.dat"), EncodeBinaryList({CodeRecord("1", "one")}).substr(0, 12));
  messages.Expect(Kind::Message);
  EXPECT_FALSE(Build("67", false, kIdent));
  EXPECT_TRUE(microcode.aOpCodes.empty());
}

TEST_F(MicrocodeTest, CommentsGoBeforeTheFieldsAreRead) {
  // Whole comment lines and blank lines are dropped, a trailing // is cut off, leading and
  // trailing whitespace goes, and a tab inside the text reads as a space.
  WriteCodes({"// a comment line", "   ", CodeRecord("1", "a // b") + "  // a comment",
              "\t" + CodeRecord("2", "tab\there"), CodeRecord("3", "three") + "   "});
  WriteComparison(kIdent, {"001"});
  // The "//" in record 1 cuts it before its models field: it applies nowhere.
  ASSERT_TRUE(Build("67", false, kIdent));
  // A code that no applying record describes reads No Instruction.
  EXPECT_EQ(microcode.aOpCodes[1].acdText, "No Instruction");
  EXPECT_EQ(microcode.aOpCodes[2].acdText, "tab here");
  EXPECT_EQ(microcode.aOpCodes[3].acdText, "three");
}

TEST_F(MicrocodeTest, CodesAreReadAgainAtEveryBuild) {
  WriteComparison(kIdent, {"001"});
  WriteCodes({CodeRecord("1", "before")});
  ASSERT_TRUE(Build("67", false, kIdent));
  EXPECT_EQ(microcode.aOpCodes[1].acdText, "before");
  // A record limited to 67 applies only to that model, so the 97 build below leaves code 1 without
  // an instruction.
  WriteCodes({CodeRecord("1", "after", "67")});
  ASSERT_TRUE(Build("67", false, kIdent));
  EXPECT_EQ(microcode.aOpCodes[1].acdText, "after");
  ASSERT_TRUE(Build("97", false, kIdent));
  EXPECT_EQ(microcode.aOpCodes[1].acdText, "No Instruction");
}

// Both commands that build the table (a read and a listing) stop there, with
// the record's error in a box; nothing is thrown into their caller.
TEST_F(MicrocodeTest, BadCarryStopsTheBuildWithAnErrorBoxAndKeepsTheTable) {
  WriteComparison(kIdent, {"001"});
  WriteCodes({CodeRecord("1", "good")});
  ASSERT_TRUE(Build("67", false, kIdent));
  // Record 2's empty carry field is refused, so record 1's change never reaches the table, in both
  // modes.
  WriteCodes({CodeRecord("1", "changed"), CodeRecord("2", "bad", "AM", "")});
  for (bool bProgMode : {true, false}) {
    messages.Expect(Kind::Error);
    bool built = true;
    // built starts true so that a throw, which leaves it unchanged, also fails the EXPECT_FALSE
    // that follows.
    EXPECT_NO_THROW(built = Build("67", bProgMode, kIdent));
    EXPECT_FALSE(built);
    EXPECT_NE(messages.shown.back().find("carry field"), std::string::npos) << messages.shown.back();
    EXPECT_EQ(microcode.aOpCodes[1].acdText, "good");
  }
}

TEST_F(MicrocodeTest, AHugeBadRecordGivesAShortError) {
  WriteComparison(kIdent, {"001"});
  // The text is 1 << 20 = 1048576 characters; the error gives the record's length, 13 more with
  // its other fields, in place of the record itself.
  WriteCodes({CodeRecord("1", "good"), CodeRecord("2", std::string(1 << 20, 'w'), "AM", "x")});
  messages.Expect(Kind::Error);
  EXPECT_FALSE(Build("67", false, kIdent));
  const std::string& shown = messages.shown.back();
  EXPECT_LT(shown.size(), 400u);
  EXPECT_NE(shown.find("(1048589 characters)"), std::string::npos) << shown;
}

TEST_F(MicrocodeTest, ComparisonDataIsLoadedAsStored) {
  WriteCodes({CodeRecord("1", "one")});
  // Lower case is kept as stored; the form check only reports it in the log.
  WriteComparison(kIdent, {"001", "3ff", "ABC"});
  ASSERT_TRUE(Build("67", true, kIdent));
  ASSERT_EQ(microcode.compList.size(), 3u);
  EXPECT_EQ((TextList{microcode.compList.Text(0), microcode.compList.Text(1), microcode.compList.Text(2)}),
            (TextList{"001", "3ff", "ABC"}));
}

// A file not in the form the program writes is named at load with what is
// off; the marks of a read keep their rule.
TEST_F(MicrocodeTest, AComparisonFileNotInTheWrittenFormIsNamedAtLoad) {
  struct Case {
    TextList lines;
    std::size_t linesNeeded;
    std::string report;  // empty: no line
  };
  // Each report counts lines by fault. In the fourth case, 1 is too short, 400 lies past the 1024
  // words 000 to 3FF, and the empty line is no word; in the fifth, 0a3 counts as lower case and
  // the line count is still compared.
  const Case cases[] = {
      {{"001", "3FF", "2BC"}, 3, ""},
      {{"001", "3ff", "2bc"}, 3, "2 lines in lower case"},
      {{"001", "3FF", "2BC"}, 1024, "3 lines where the read needs 1024"},
      {{"1", "x\x1b[2J", "", "400"}, 4, "1 line of other than three digits, 3 lines that are no word"},
      {{"0a3", "\t"}, 1024, "1 line in lower case, 1 line that is no word, 2 lines where the read needs 1024"},
  };
  WriteCodes({CodeRecord("1", "one")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    log.Clear();
    WriteComparison(kIdent, c.lines);
    // The build still succeeds: a file out of form is only named in the log, once per load.
    ASSERT_TRUE(Build("67", true, kIdent, c.linesNeeded));
    EXPECT_EQ(log.lines, c.report.empty() ? TextList{}
                                          : TextList{"Comparison file 1818-0229-67.hfl is not in the form the "
                                                     "program writes: " + c.report});
  }
}

// answer is what the scripted box replies, result is what Build must return, and text is the one
// box that must be shown.
struct MissingCase {
  const char* name;
  bool bProgMode;
  Kind kind;
  bool answer;
  bool result;
  std::string_view text;
};

class MissingComparisonTest : public MicrocodeTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingComparisonTest, AsksOrInforms) {
  WriteCodes({CodeRecord("1", "one")});
  // A stale list shows that a missing file clears whatever an earlier load left.
  microcode.compList = ReferenceWords({"stale"});
  messages.Expect(GetParam().kind, GetParam().answer);
  EXPECT_EQ(Build("67", GetParam().bProgMode, kIdent), GetParam().result);
  EXPECT_EQ(messages.shown, (std::vector<std::string>{std::string(GetParam().text)}));
  EXPECT_TRUE(microcode.compList.empty());
  // The opcode table is still built, whatever the box answers.
  EXPECT_EQ(microcode.aOpCodes.size(), 1024u);
}

// A read asks and goes on only on yes; a listing only informs and fails.
INSTANTIATE_TEST_SUITE_P(Cases, MissingComparisonTest, ::testing::Values(
    MissingCase{"ReadYes", true, Kind::YesNo, true, true,
                "ERROR: Program comparison data file missing or corrupt, cannot compare ROM data with original\r\rContinue?"},
    MissingCase{"ReadNo", true, Kind::YesNo, false, false,
                "ERROR: Program comparison data file missing or corrupt, cannot compare ROM data with original\r\rContinue?"},
    MissingCase{"Listing", false, Kind::Information, true, false, "ERROR: Program comparison data file missing or corrupt"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(MicrocodeTest, DamagedComparisonFileCountsAsMissing) {
  WriteCodes({CodeRecord("1", "one")});
  // Ten bytes cut the encoded list short, and the load treats it like no file: one box and an
  // empty list.
  fixtures::WriteBytes(folder.File(std::string(kIdent) + ".hfl"), EncodeBinaryList({"001", "002"}).substr(0, 10));
  messages.Expect(Kind::Information);
  EXPECT_FALSE(Build("67", false, kIdent));
  EXPECT_TRUE(microcode.compList.empty());
}

TEST_F(MicrocodeTest, IdentThatIsAPathNamesNoComparisonFile) {
  WriteCodes({CodeRecord("1", "one")});
  std::filesystem::create_directory(folder.File("sub"));
  ASSERT_TRUE(SaveBinaryFile(folder.File("sub/x-67.hfl"), {"001"}));
  // Idents with a separator of either kind, .. or nothing at all name no file, even though
  // sub/x-67.hfl exists to be found.
  for (std::string_view ident : {"sub/x-67", "../x-67", "sub\\x-67", "..", ""}) {
    messages.Expect(Kind::Information);
    EXPECT_FALSE(Build("67", false, ident)) << ident;
    EXPECT_FALSE(microcode.ComparisonFileName(ident)) << ident;
  }
  EXPECT_EQ(microcode.ComparisonFileName(kIdent), folder.File("1818-0229-67.hfl"));
}

TEST_F(MicrocodeTest, CreateComparisonFileWritesTheReadAndSaysSo) {
  log.AppendLine("earlier");
  // Words are written as three upper-case hex digits, so 0x0A3 becomes 0A3; the log keeps its
  // earlier lines and gains the status line and two blank ones.
  CreateComparisonFile(microcode, kIdent, {0x0A3, 0x3FF});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"earlier", "Updating comparion file... >OK", "", ""}));
  TextList stored;
  ASSERT_TRUE(LoadBinaryFile(folder.File("1818-0229-67.hfl"), stored));
  EXPECT_EQ(stored, (TextList{"0A3", "3FF"}));

  // A second write replaces the file, and keeps the one it replaces beside.
  const std::string first = fixtures::ReadBytes(folder.File("1818-0229-67.hfl"));
  log.Clear();
  CreateComparisonFile(microcode, kIdent, {0x001});
  ASSERT_TRUE(LoadBinaryFile(folder.File("1818-0229-67.hfl"), stored));
  EXPECT_EQ(stored, (TextList{"001"}));
  EXPECT_EQ(fixtures::ReadBytes(folder.File("1818-0229-67.hfl.bak")), first);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Updating comparion file (the old one kept as 1818-0229-67.hfl.bak)... >OK", "", ""}));
}

TEST_F(MicrocodeTest, CreateComparisonFileThatFailsSaysSo) {
  // An empty ident and a path-like ident fail without a file error text, unlike the missing folder
  // below.
  for (std::string_view ident : {std::string_view(), std::string_view("../x-67")}) {
    log.Clear();
    messages.Expect(Kind::Message);
    CreateComparisonFile(microcode, ident, {0x0A3});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Updating comparion file... >FAIL", "", ""}));
    EXPECT_EQ(messages.shown.back(), "ERROR: Failed to save comparison file");
  }
  // The Microcode's folder is given with its separator; a missing folder fails with the system's
  // error text after the file name.
  Microcode elsewhere(folder.File("no-such-folder") + "/");
  messages.Expect(Kind::Message);
  CreateComparisonFile(elsewhere, kIdent, {0x0A3});
  // end()[-3] is the status line, before the two blank lines that follow every status.
  EXPECT_EQ(log.lines.end()[-3], "Updating comparion file (1818-0229-67.hfl: No such file or directory)... >FAIL");
}

// A save that fails leaves the comparison file and the copy of the one before
// it as they were: the copy is made only once the new file is written.
class FailedComparisonSaveTest : public MicrocodeTest {
 protected:
  // The comparison file and its older copy in `place` (a folder with its
  // separator), as nobody's files with `mode`.
  void Prepare(const std::string& place, mode_t mode) {
    // Both files are written before their owner and mode change, so the user running the test can
    // still create them.
    file = place + std::string(kIdent) + ".hfl";
    ASSERT_TRUE(SaveBinaryFile(file, {"001", "002"}));
    fixtures::WriteBytes(file + ".bak", "the copy of the file before");
    for (const std::string& path : {file, file + ".bak"}) {
      // With nobody as owner, the mode alone decides whether the test may write the files once it
      // runs as nobody.
      ASSERT_EQ(::chown(path.c_str(), fixtures::kNobodyUser, fixtures::kNobodyGroup), 0);
      ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    // before holds the bytes that the failed save must leave unchanged.
    before = fixtures::ReadBytes(file);
  }
  void SaveFailsAndKeepsBoth(const std::string& place, const std::string& reason) {
    Microcode there(place);
    messages.Expect(Kind::Message);
    EXPECT_FALSE(CreateComparisonFile(there, kIdent, {0x3FF, 0x3FE, 0x3FD}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Updating comparion file (1818-0229-67.hfl: " + reason +
                                                       ")... >FAIL", "", ""}));
    EXPECT_EQ(messages.shown.back(), "ERROR: Failed to save comparison file");
    EXPECT_EQ(fixtures::ReadBytes(file), before);
    EXPECT_EQ(fixtures::ReadBytes(file + ".bak"), "the copy of the file before");
  }
  // Sorting makes the check independent of directory order, and the list shows that a failed save
  // leaves no extra file behind.
  std::vector<std::string> NamesIn(const std::string& place) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(place)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string file;
  std::string before;
};

TEST_F(FailedComparisonSaveTest, OnAFullDisk) {
  const std::string disk = folder.File("disk");
  std::filesystem::create_directory(disk);
  // A 64 KiB file system of its own lets the test fill a disk without touching the host's.
  fixtures::SmallDisk small(disk, 64 * 1024);
  if (!small.Mounted()) GTEST_SKIP() << "no small file system can be mounted here";
  Prepare(disk + "/", 0644);
  // Filling after Prepare lets both files exist first, so only the new save runs out of space.
  small.Fill();
  SaveFailsAndKeepsBoth(disk + "/", "No space left on device");
  // Only these three names remain: the failed save left nothing behind.
  EXPECT_EQ(NamesIn(disk), (std::vector<std::string>{"1818-0229-67.hfl", "1818-0229-67.hfl.bak", "filler"}));
}

TEST_F(FailedComparisonSaveTest, ForAUserWhoMayNotWriteTheFileOrTheFolder) {
  // 0755 lets nobody reach the case folders inside, whose own modes then decide the outcome.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  const struct {
    const char* what;
    mode_t fileMode;
    mode_t folderMode;
  } cases[] = {
      {"a read-only file", 0444, 0777},
      {"a read-only folder", 0666, 0555},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string place = folder.File(c.what);
    std::filesystem::create_directory(place);
    Prepare(place + "/", c.fileMode);
    // The folder's mode is set only after Prepare has written both files into it.
    ASSERT_EQ(::chmod(place.c_str(), c.folderMode), 0);
    log.Clear();
    {
      fixtures::AsNobody nobody;
      // GTEST_SKIP leaves the whole test, so the second case is skipped along with the first.
      if (!nobody.Active()) GTEST_SKIP() << "needs root to become nobody";
      SaveFailsAndKeepsBoth(place + "/", "Permission denied");
    }
    EXPECT_EQ(NamesIn(place), (std::vector<std::string>{"1818-0229-67.hfl", "1818-0229-67.hfl.bak"}));
  }
}

}  // namespace
}  // namespace vantrel
