// Whole reads against the simulator's board with the real microcode: a first
// read kept as the chip's comparison data, a second read marked OK word for
// word, and a chip that differs in a few words marked Fail exactly there.
#if defined(VANTREL_CODES_FILE)

#include <filesystem>

#include "../../support/temp_folder.h"
#include "board/loopback_rig.h"
#include "board/microcode_of_read.h"
#include "microcode/microcode.h"
#include "platform/number_text.h"
#include "store/binary_list_file.h"
#include "test_chips.h"

namespace vantrel::loopback {
namespace {

using Kind = fakes::ScriptedMessages::Kind;

// Word address the chip is read from. The verdict lists failing words by kStart plus their index:
// indexes 3, 500 and 1023 show as 0403, 05F4 and 07FF.
constexpr int kStart = 0x400;
constexpr int kSize = 1024;
constexpr const char* kIdent = "1820-9999-67";

// Builds the chip's 1024 words as (i * 389 + 17) % 1024, so every word fits in 10 bits. Because
// 389 is odd, the 1024 indexes give 1024 different words, and index 0 gives 0x011. So the words
// are never all 3FF, unlike the empty-socket case.
std::vector<std::uint16_t> ChipWords() {
  std::vector<std::uint16_t> words;
  for (int i = 0; i < kSize; ++i) words.push_back(static_cast<std::uint16_t>((i * 389 + 17) % 1024));
  return words;
}

class RomReadComparisonTest : public LoopbackFixture {
 protected:
  RomReadComparisonTest() {
    std::filesystem::copy_file(VANTREL_CODES_FILE, folder.File("OCM.dat"));
  }

  // A read of the chip at kStart from a board holding `words`; `questions`
  // are the Yes/No answers the read will ask for, in order, and `message` a
  // plain message box that follows them.
  void Read(std::vector<std::uint16_t> words, std::initializer_list<bool> questions, bool message = false) {
    // Every Read starts a fresh rig through Start. The chip's words are placed at kStart on the
    // simulated board.
    boardsim::BoardSettings settings;
    settings.roms = {{kStart, std::move(words)}};
    Start(std::move(settings));
    // Built in this order because ofRead is constructed from *microcode and romRead from *ofRead.
    microcode.emplace(folder.WithSeparator());
    ofRead.emplace(*microcode);
    romRead.emplace(rig().cycle, *ofRead);
    rig().cycle.AddTransaction(*romRead);
    // Answers are queued before the command because the read asks its questions while RunUntilIdle
    // runs it. The answers are taken in order.
    for (bool answer : questions) rig().messages.Expect(Kind::YesNo, answer);
    if (message) rig().messages.Expect(Kind::Message);
    // The chip handed to the read carries kIdent, which also names the comparison file
    // "<kIdent>.hfl" checked by the tests.
    rig().Command([&] { return romRead->StartROMread(fakes::ReadChip(kStart, kSize, 0, 0, false, false, "67", kIdent), VoltageCheck{}); });
    ASSERT_TRUE(rig().RunUntilIdle());
  }

  // The word lines of the log.
  std::vector<std::string> WordLines() {
    const auto& lines = rig().log.lines;
    // Skips the start-address line and the blank line after it, then takes kSize word lines. The
    // header line must be in the log.
    auto first = std::find(lines.begin(), lines.end(), "ROM Read Start Address:  = $00400") + 2;
    return {first, first + kSize};
  }

  fixtures::TempFolder folder;
  std::optional<Microcode> microcode;
  std::optional<MicrocodeOfRead> ofRead;
  std::optional<RomRead> romRead;
};

TEST_F(RomReadComparisonTest, AFirstReadBecomesTheComparisonDataAndASecondReadMatchesIt) {
  const std::string file = folder.File(std::string(kIdent) + ".hfl");
  // With no comparison file yet, the read asks two questions: whether to go on without reference
  // words, and whether to keep the words. Both are answered Yes.
  Read(ChipWords(), {true, true});  // go on without reference words; keep the words
  ASSERT_TRUE(std::filesystem::exists(file));
  for (const std::string& line : WordLines()) {
    // With no reference yet, no word line may carry an OK or Fail mark.
    EXPECT_EQ(line.find(" OK"), std::string::npos) << line;
    EXPECT_EQ(line.find("Fail  <"), std::string::npos) << line;
  }
  const auto& lines = rig().log.lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Updating comparion file... >OK"), 1);
  TextList kept;
  ASSERT_TRUE(LoadBinaryFile(file, kept));
  // The kept file must hold exactly the words just read, one entry per word.
  EXPECT_EQ(ParseWords(kept), romRead->Words());
  EXPECT_EQ(kept.size(), static_cast<std::size_t>(kSize));

  // The second read finds the file just written, so it asks nothing and every word should match.
  Read(ChipWords(), {});
  for (const std::string& line : WordLines()) EXPECT_EQ(line.substr(line.size() - 2), "OK") << line;
  // "Success!" is fifth from the end of the log and the word count verdict third.
  EXPECT_EQ(rig().log.lines.at(rig().log.lines.size() - 5), "Success!");
  EXPECT_EQ(rig().log.lines.at(rig().log.lines.size() - 3), "1024 words, 0 Fail");
}

TEST_F(RomReadComparisonTest, WordsThatDifferFromTheComparisonDataAreMarkedFailWithTheReferenceWord) {
  const std::string file = folder.File(std::string(kIdent) + ".hfl");
  TextList reference;
  // Reference entries are 3-digit hex text, the same form the read keeps.
  for (std::uint16_t word : ChipWords()) reference.push_back(IntToHex(word, 3));
  ASSERT_TRUE(SaveBinaryFile(file, reference));
  const std::string before = fixtures::ReadBytes(file);

  std::vector<std::uint16_t> words = ChipWords();
  const std::set<int> changed{3, 500, 1023};
  // XOR with 0x004 flips one bit, so each changed word differs from its reference and stays within
  // 10 bits.
  for (int i : changed) words[i] ^= 0x004;
  Read(words, {});

  const std::vector<std::string> lines = WordLines();
  for (int i = 0; i < kSize; ++i) {
    const std::string& line = lines[i];
    if (changed.count(i)) {
      EXPECT_NE(line.find("Fail  < " + reference[i] + " >"), std::string::npos) << line;
      // A word line starts with a 4-digit address and two spaces, so the word read sits at offset
      // 6, three characters long.
      EXPECT_EQ(line.substr(6, 3), IntToHex(words[i], 3));
    } else {
      EXPECT_EQ(line.substr(line.size() - 2), "OK") << line;
    }
  }
  // A read that finds a valid comparison file offers no update, so the file's bytes stay
  // identical.
  EXPECT_EQ(fixtures::ReadBytes(file), before);  // no question, file untouched
  const auto& log = rig().log.lines;
  EXPECT_EQ(std::count(log.begin(), log.end(), "1024 words, 3 Fail: 0403 05F4 07FF"), 1);
}

// An empty socket reads 3FF throughout: the verdict warns, and the read is not
// offered as the chip's comparison data (kept, it would match every empty read).
TEST_F(RomReadComparisonTest, AnEmptySocketIsWarnedOfAndNotOfferedAsComparisonData) {
  const std::string file = folder.File(std::string(kIdent) + ".hfl");
  // Only the first question is answered. A Yes/No left queued would be a second question, which
  // this case must not see.
  Read(std::vector<std::uint16_t>(kSize, 0x3FF), {true});  // only: go on without reference words
  EXPECT_FALSE(std::filesystem::exists(file));
  const auto& lines = rig().log.lines;
  const auto success = std::find(lines.begin(), lines.end(), "Success!");
  ASSERT_NE(success, lines.end());
  EXPECT_EQ(std::vector<std::string>(success, lines.end()),
            (std::vector<std::string>{
                "Success!", "", "1024 words, no comparison data to mark them OK or Fail",
                "WARNING: all 1024 words read 3FF: the socket may be empty, or the chip sits at another address", "",
                "", "Not offered as comparison data: every word of the read is 3FF"}));
}

TEST_F(RomReadComparisonTest, ADamagedComparisonFileIsKeptBesideWhenTheReadReplacesIt) {
  const std::string file = folder.File(std::string(kIdent) + ".hfl");
  const std::string backup = file + ".bak";
  TextList reference;
  for (std::uint16_t word : ChipWords()) reference.push_back(IntToHex(word, 3));
  std::string otherKey = EncodeBinaryList(reference);
  // XOR of every encoded byte with 0x5A gives a file of the right length that does not decode.
  for (char& byte : otherKey) byte = static_cast<char>(byte ^ 0x5A);
  const struct {
    const char* what;
    std::string damaged;
  } cases[] = {
      {"written with another key", otherKey},
      {"cut short", EncodeBinaryList(reference).substr(0, 2000)},
      {"not a list file at all", std::string(3000, '\xFF')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::WriteBytes(file, c.damaged);
    fixtures::WriteBytes(backup, "an older copy");
    // Each damaged file counts as missing comparison data, so both questions come up again.
    Read(ChipWords(), {true, true});
    EXPECT_EQ(rig().messages.shown,
              (std::vector<std::string>{kComparisonMissingRead, "Would you like to create a comparison data file for this device?"}));
    EXPECT_EQ(fixtures::ReadBytes(backup), c.damaged);
    TextList kept;
    ASSERT_TRUE(LoadBinaryFile(file, kept));
    // The replacement holds the words of this read, which equal the reference because the chip is
    // unchanged.
    EXPECT_EQ(kept, reference);
    const auto& lines = rig().log.lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Updating comparion file (the old one kept as 1820-9999-67.hfl.bak)... >OK"),
              1);
  }
}

TEST_F(RomReadComparisonTest, AComparisonFileThatCannotBeKeptIsNotReplaced) {
  const std::string file = folder.File(std::string(kIdent) + ".hfl");
  fixtures::WriteBytes(file, "damaged");
  // A folder at the backup path stops the old file from being moved aside. The read must then
  // leave the damaged file in place.
  std::filesystem::create_directory(file + ".bak");
  // The third argument expects the error box that follows the failed save.
  Read(ChipWords(), {true, true}, true);
  EXPECT_EQ(fixtures::ReadBytes(file), "damaged");
  const auto& lines = rig().log.lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Updating comparion file (the old one could not be kept as 1820-9999-67.hfl.bak)... >FAIL"),
            1);
  EXPECT_EQ(rig().messages.shown.back(), "ERROR: Failed to save comparison file");
}

}  // namespace
}  // namespace vantrel::loopback

#endif
