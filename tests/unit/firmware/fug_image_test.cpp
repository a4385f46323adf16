// Cutting the firmware into blocks, choosing the blocks to send, and the FUG
// file "fug.dat" of developer mode.

#include "firmware/fug_image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>  // mkfifo

#include "../../support/fake_log.h"
#include "../../support/scripted_messages.h"
#include "../../support/unexpected_box_failure.h"
#include "../../support/hex_records.h"
#include "../../support/temp_folder.h"

namespace vantrel {
namespace {

using fixtures::HexFileOf;
using fixtures::ReadBytes;
using fixtures::WriteBytes;
using Kind = fakes::ScriptedMessages::Kind;
using Texts = std::vector<std::string>;

// B is the blank word value, kept short for the tables.
constexpr std::uint16_t B = iBlank16F;

// Words 1, 2, 3, ... (never blank, never 0).
HexWords Counting(std::size_t count, std::uint16_t first = 1) {
  HexWords words(count);
  for (std::size_t i = 0; i < count; ++i) words[i] = static_cast<std::uint16_t>(first + i);
  return words;
}

// Reduces blocks to their start addresses, which is what most checks compare.
std::vector<int> Addresses(const FugBlocks& blocks) {
  std::vector<int> addresses;
  for (const FugBlock& block : blocks) addresses.push_back(block.address);
  return addresses;
}

TEST(FillListTo32, FortyWordsGiveTwoBlocksTheSecondFilledWithBlanks) {
  // 40 words give blocks at 0 and 32. The second block holds words 33 to 40 in slots 0 to 7, and
  // slots 8 to 31 are filled with B.
  const FugBlocks blocks = FillListTo32(40, Counting(40));
  ASSERT_EQ(Addresses(blocks), (std::vector<int>{0, 32}));
  EXPECT_EQ(blocks[0].words[31], 32);
  EXPECT_EQ(blocks[1].words[0], 33);
  EXPECT_EQ(blocks[1].words[7], 40);
  for (int i = 8; i < progBlkSize; ++i) EXPECT_EQ(blocks[1].words[i], B) << i;
}

TEST(FillListTo32, TrailingBlanksAreCutBeforeFilling) {
  HexWords words = Counting(32);
  // Without the cut, the 40 trailing blanks would add blocks at 32 and 64.
  words.insert(words.end(), 40, B);  // would make two more blocks
  EXPECT_EQ(Addresses(FillListTo32(words.size(), words)), (std::vector<int>{0}));
  // Input that is all blank gives no blocks at all.
  EXPECT_TRUE(FillListTo32(10, HexWords(10, B)).empty());
}

TEST(FillListTo32, TakesOnlyTheFirstWordsAskedFor) {
  // The count caps the words taken: 33 of 100 gives two blocks. Asking for 1000 of 40 is capped by
  // the list, which still gives two.
  EXPECT_EQ(Addresses(FillListTo32(33, Counting(100))), (std::vector<int>{0, 32}));
  EXPECT_EQ(Addresses(FillListTo32(1000, Counting(40))), (std::vector<int>{0, 32}));
}

TEST(FillListTo32, BootAreaBlocksAreNeverKept) {
  // 0x4100 words run past iBootStart, so blocks stop at the last one that ends before it, giving
  // iBootStart / progBlkSize blocks.
  const FugBlocks blocks = FillListTo32(0x4100, Counting(0x4100));
  ASSERT_EQ(blocks.size(), static_cast<std::size_t>(iBootStart / progBlkSize));
  EXPECT_EQ(blocks.back().address, iBootStart - progBlkSize);
}

TEST(BlocksToProgram, AllBlankBlocksAreNeverSentEvenWhenTheStoredImageHadData) {
  HexWords words = Counting(96);
  // The middle block turns all blank but stays in the image, since only trailing blanks are cut.
  // BlocksToProgram then drops it, giving 0 and 64.
  std::fill(words.begin() + 32, words.begin() + 64, B);
  const FugBlocks image = FillListTo32(words.size(), words);
  EXPECT_EQ(Addresses(BlocksToProgram(image, nullptr)), (std::vector<int>{0, 64}));

  const FugBlocks stored = FillListTo32(96, Counting(96));
  // Against a stored image equal to Counting(96), blocks 0 and 64 are unchanged and block 32 is
  // blank, so nothing is sent.
  EXPECT_TRUE(BlocksToProgram(image, &stored).empty());
}

TEST(BlocksToProgram, OnlyChangedBlocksAndThoseBeyondAShorterStoredImage) {
  const FugBlocks image = FillListTo32(128, Counting(128));
  HexWords storedWords = Counting(64);
  storedWords[40] = 7;  // block 32 differs
  // Only 64 stored words give blocks 0 and 32, so 64 and 96 have no stored block and are sent with
  // the changed block 32.
  const FugBlocks stored = FillListTo32(128, storedWords);
  EXPECT_EQ(Addresses(BlocksToProgram(image, &stored)), (std::vector<int>{32, 64, 96}));
}

// The image in its program folder; each test names the boxes it expects.
class FugImageTest : public ::testing::Test {
 protected:
  // Any message box not announced with Expect fails the test.
  FugImageTest() { fakes::FailTestOnUnexpectedBox(messages); }

  void WriteFirmware(const HexWords& words) { WriteBytes(image.DefaultFirmwarePath(), HexFileOf(words)); }
  void WriteFug(const HexWords& words) { WriteBytes(image.FugFilePath(), HexFileOf(words)); }
  bool FugExists() const { return std::filesystem::exists(image.FugFilePath()); }

  // The image's steps with their boxes shown, as the driver shows them.
  FugResult Load(const std::string& path, bool developerMode) {
    Effects out;
    const FugResult result = image.LoadCompareFUGfile(out, path, developerMode);
    // LoadCompareFUGfile only collects effects. Show applies them in order through ApplyLogEffect,
    // so boxes reach messages as the driver shows them, and the log is thrown away.
    Show(out);
    return result;
  }
  void Show(const Effects& out) {
    fakes::FakeLog log;
    for (const Effect& effect : out) ApplyLogEffect(effect, log, messages);
  }
  template <typename Step>
  void Run(Step step) {
    Effects out;
    step(out);
    Show(out);
  }

  fixtures::TempFolder folder;
  fakes::ScriptedMessages messages;
  // Declared after folder, so the folder exists before the image is built from its path with a
  // trailing separator.
  FugImage image{folder.WithSeparator()};
};

TEST_F(FugImageTest, OutsideDeveloperModeTheChosenFileIsSentWholeAndFugDatIsIgnored) {
  WriteBytes(folder.File("chosen.hex"), HexFileOf(Counting(70)));
  WriteFug(Counting(70));  // identical, but not looked at
  EXPECT_EQ(Load(folder.File("chosen.hex"), false), kFugToProgram);
  EXPECT_EQ(Addresses(image.progList), (std::vector<int>{0, 32, 64}));
  EXPECT_TRUE(image.fugFileList.empty());
  EXPECT_TRUE(messages.shown.empty());
  // Even outside developer mode the chosen file's contents end up in fug.dat.
  EXPECT_EQ(ReadBytes(image.FugFilePath()), HexFileOf(Counting(70)));
}

TEST_F(FugImageTest, DeveloperModeTakesTheDefaultFileAndKeepsItsLines) {
  WriteFirmware(Counting(40));
  // In developer mode the path passed in is ignored and DefaultFirmwarePath is read instead.
  EXPECT_EQ(Load(folder.File("ignored.hex"), true), kFugToProgram);
  EXPECT_EQ(Addresses(image.progList), (std::vector<int>{0, 32}));
  EXPECT_EQ(ListText(image.fugFileList), HexFileOf(Counting(40)));
}

TEST_F(FugImageTest, IdenticalFugDatLeavesNothingNew) {
  WriteFirmware(Counting(100));
  WriteFug(Counting(100));
  messages.Expect(Kind::Information);
  // No block differs, so the result is kFugNothingNew with one Information box and an empty
  // progList.
  EXPECT_EQ(Load("", true), kFugNothingNew);
  EXPECT_TRUE(image.progList.empty());
  EXPECT_EQ(messages.shown, Texts{"There is no new FUG data to program"});
}

TEST_F(FugImageTest, LongerStoredImageIsCutToTheNewLength) {
  WriteFirmware(Counting(64));
  HexWords stored = Counting(64);
  stored.resize(200, 5);  // extra blocks play no part
  WriteFug(stored);
  messages.Expect(Kind::Information);
  EXPECT_EQ(Load("", true), kFugNothingNew);
}

TEST_F(FugImageTest, ShorterStoredImageSendsEveryFurtherBlock) {
  WriteFirmware(Counting(128));
  // The stored 40 words give blocks 0 and 32. Block 32 differs from the new one after its first 8
  // words, so it is sent along with 64 and 96.
  WriteFug(Counting(40));
  EXPECT_EQ(Load("", true), kFugToProgram);
  EXPECT_EQ(Addresses(image.progList), (std::vector<int>{32, 64, 96}));
}

TEST_F(FugImageTest, WordZeroEqualToZeroIsRefused) {
  HexWords words = Counting(40);
  words[0] = 0;
  WriteFirmware(words);
  messages.Expect(Kind::Error);
  EXPECT_EQ(Load("", true), kFugFailed);
  EXPECT_EQ(messages.shown, Texts{"ERROR: Test Mode set in HEX source file"});
}

TEST_F(FugImageTest, FilesThatGiveNoWordsAreDataErrors) {
  const std::vector<std::pair<const char*, std::string>> files = {
      {"missing", ""},
      {"only an end record", ":00000001FF\r\n"},
      {"first record in the boot area", ":02E0000001021B\r\n"},
      {"malformed", ":0200000001\r\n:00000001FF\r\n"},
  };
  for (const auto& [what, text] : files) {
    SCOPED_TRACE(what);
    messages.shown.clear();
    // The file written in the last pass is removed, so each case starts from its own text and the
    // empty one means no file.
    std::filesystem::remove(image.DefaultFirmwarePath());
    if (!text.empty()) WriteBytes(image.DefaultFirmwarePath(), text);
    messages.Expect(Kind::Error);
    EXPECT_EQ(Load("", true), kFugFailed);
    EXPECT_EQ(messages.shown, Texts{"ERROR: Hex file data error"});
  }
}

TEST_F(FugImageTest, BrokenFugDatIsReportedAndDeleted) {
  WriteFirmware(Counting(40));
  WriteBytes(image.FugFilePath(), "not a hex file\r\n");
  // Three boxes in order: the data error, the failed load, then the deletion notice.
  for (int box = 0; box < 3; ++box) messages.Expect(Kind::Error);
  EXPECT_EQ(Load("", true), kFugFailed);
  EXPECT_EQ(messages.shown,
            (Texts{"ERROR: Hex file data error", "ERROR: Failed to load FUG file", "FUG file deleted"}));
  EXPECT_FALSE(FugExists());
}

TEST_F(FugImageTest, InitFugCopiesTheDefaultFileUnexamined) {
  WriteBytes(image.DefaultFirmwarePath(), "anything\nat all\n");
  Run([&](Effects& out) { image.fugButtClick(out); });
  // The file is copied line by line without being parsed as hex, and its "\n" endings are written
  // as "\r\n".
  EXPECT_EQ(ReadBytes(image.FugFilePath()), "anything\r\nat all\r\n");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FugImageTest, InitFugWithoutADefaultFileSavesNothing) {
  WriteFug(Counting(3));
  messages.Expect(Kind::Error);
  Run([&](Effects& out) { image.fugButtClick(out); });
  EXPECT_EQ(messages.shown, Texts{"ERROR: Failed to load FUG file"});
  // fug.dat as it was is kept when there is no default file to copy.
  EXPECT_EQ(ReadBytes(image.FugFilePath()), HexFileOf(Counting(3)));
}

TEST_F(FugImageTest, FailedSaveIsReported) {
  // The path points into a folder that does not exist, so the save cannot write.
  image.sFilePath = folder.File("no such folder") + "/";
  image.fugFileList = {"x"};
  messages.Expect(Kind::Error);
  Run([&](Effects& out) { image.SaveFUGfile(out); });
  EXPECT_EQ(messages.shown, Texts{"ERROR: Failed to save FUG file"});
}

// Only a plain "fug.dat" is ever deleted: a folder or a pipe of that name is
// left alone, whether it cannot be read as the stored image or not replaced.
TEST_F(FugImageTest, FugDatThatIsNoPlainFileIsLeftAlone) {
  const std::vector<std::pair<const char*, void (*)(const std::string&)>> entries = {
      {"a folder", [](const std::string& path) {
         std::filesystem::create_directory(path);
         WriteBytes(path + "/inside", "x");
       }},
      {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const auto& [what, make] : entries) {
    SCOPED_TRACE(what);
    messages.shown.clear();
    // remove_all clears what the last pass made, since a folder must go before a pipe of the same
    // name can be made.
    std::filesystem::remove_all(image.FugFilePath());
    make(image.FugFilePath());
    WriteFirmware(Counting(40));
    // The boxes are two from Load and one from SaveFUGfile. DeleteFUGfile shows none, because it
    // leaves the entry in place.
    for (int box = 0; box < 3; ++box) messages.Expect(Kind::Error);
    EXPECT_EQ(Load("", true), kFugFailed);
    // The refusal names fug.dat and kHexFileUnreadable, with no line number.
    EXPECT_EQ(image.refusalLine, std::string("fug.dat: ") + kHexFileUnreadable);
    image.fugFileList = {"x"};
    Run([&](Effects& out) { image.SaveFUGfile(out); });
    Run([&](Effects& out) { image.DeleteFUGfile(out); });
    EXPECT_EQ(messages.shown,
              (Texts{"ERROR: Hex file data error", "ERROR: Failed to load FUG file", "ERROR: Failed to save FUG file"}));
    EXPECT_TRUE(FugExists());
  }
}

// Why a file was refused is kept for the log, naming the file and its line.
TEST_F(FugImageTest, RefusedFilesLeaveTheReasonForTheLog) {
  WriteBytes(image.DefaultFirmwarePath(), fixtures::WordRecord(0, {1}) + "\r\n:00000001FE\r\n");
  messages.Expect(Kind::Error);  // "ERROR: Hex file data error", as for every refusal
  EXPECT_EQ(Load("", true), kFugFailed);
  EXPECT_EQ(image.refusalLine, "firmware.hex line 2: checksum FE, expected FF");

  WriteFirmware(Counting(40));
  WriteBytes(image.FugFilePath(), "not a hex file\r\n");
  for (int box = 0; box < 3; ++box) messages.Expect(Kind::Error);  // and fug.dat cannot be loaded, so it goes
  EXPECT_EQ(Load("", true), kFugFailed);
  EXPECT_EQ(image.refusalLine, "fug.dat line 1: character 2 is not a hex digit");

  WriteBytes(image.DefaultFirmwarePath(), ":00000001FF\r\n");
  messages.Expect(Kind::Error);
  EXPECT_EQ(Load("", true), kFugFailed);
  EXPECT_EQ(image.refusalLine, "firmware.hex: holds no words");

  HexWords words = Counting(40);
  words[0] = 0;
  WriteFirmware(words);
  messages.Expect(Kind::Error);  // "ERROR: Test Mode set in HEX source file"
  EXPECT_EQ(Load("", true), kFugFailed);
  // The last refusal text was "firmware.hex: holds no words", so each Load resets refusalLine, and
  // a test-mode refusal leaves it empty.
  EXPECT_EQ(image.refusalLine, "");  // not the reader's refusal
}

TEST_F(FugImageTest, DeleteShowsNothingWhenThereIsNoFile) {
  // With no fug.dat nothing is shown. Once one exists, deleting it shows "FUG file deleted" as an
  // Error box.
  Run([&](Effects& out) { image.DeleteFUGfile(out); });
  EXPECT_TRUE(messages.shown.empty());
  WriteFug(Counting(3));
  messages.Expect(Kind::Error);
  Run([&](Effects& out) { image.DeleteFUGfile(out); });
  EXPECT_EQ(messages.shown, Texts{"FUG file deleted"});
  EXPECT_FALSE(FugExists());
}

}  // namespace
}  // namespace vantrel
