/*
 * Tests the --flaky option's ADDR:MASK[:EVERY] syntax and how FlakyWord flips bits, the demo ROM
 * built by DemoSpiceRom, and a Board built from parsed options. The last part connects them: the
 * command line puts the demo ROM at 0x400 and adds flaky bits, and repeated ROM reads through
 * Board::Receive must show the chosen bits flipped only on the chosen read numbers. ReadWords
 * drives one whole read and ends it with a stop, so the board's read count rises by one per call.
 */
#include <gtest/gtest.h>

#include "boardsim/board.h"
#include "boardsim/command_line.h"
#include "boardsim/demo_spice_rom.h"
#include "boardsim/rom_read.h"
#include "boardsim/flaky_bits.h"

namespace vantrel::boardsim {
namespace {

// All fields are hex with or without 0x, and EVERY defaults to 2 when left out, as with "1C10:41".
TEST(FlakyBitsTest, ReadsAddressMaskAndEvery) {
  std::vector<FlakyBits> flaky;
  EXPECT_FALSE(AddFlaky("1C10:41", flaky));
  EXPECT_FALSE(AddFlaky("0x10400:0x200:3", flaky));
  EXPECT_FALSE(AddFlaky("16:3ff:1", flaky));
  EXPECT_EQ(flaky, (std::vector<FlakyBits>{{0x1C10, 0x41, 2}, {0x10400, 0x200, 3}, {0x16, 0x3FF, 1}}));
}

TEST(FlakyBitsTest, RefusesWhatIsNoFlakyBit) {
  // Refused: a missing or empty field, a mask of 0 or above 0x3FF, an EVERY of 0, an address over
  // 1FFFF, a fourth field, and text that is not hex.
  for (const char* text : {"", "0x10", "0x10:", ":0x41", "0x10:0", "0x10:0x400", "0x10:1:0", "0x10:1:x",
                           "20000:1", "10:1:2:3", "g:1", "0x:1", "10:0x"}) {
    std::vector<FlakyBits> flaky;
    const std::optional<std::string> error = AddFlaky(text, flaky);
    ASSERT_TRUE(error) << text;
    EXPECT_NE(error->find("--flaky takes ADDR:MASK[:EVERY]"), std::string::npos) << *error;
    // A refused text adds no entry.
    EXPECT_TRUE(flaky.empty()) << text;
  }
}

// Each entry flips its mask when the read number is a multiple of its EVERY; read 6 is a multiple
// of both 2 and 3, so both masks apply (0x041 ^ 0x200 = 0x241).
TEST(FlakyBitsTest, FlipsOnlyItsWordOnEveryNthRead) {
  const std::vector<FlakyBits> flaky = {{0x20, 0x041, 2}, {0x20, 0x200, 3}};
  const std::uint16_t word = 0x155;
  EXPECT_EQ(FlakyWord(flaky, 0x20, word, 1), word);
  EXPECT_EQ(FlakyWord(flaky, 0x20, word, 2), word ^ 0x041);
  EXPECT_EQ(FlakyWord(flaky, 0x20, word, 3), word ^ 0x200);
  EXPECT_EQ(FlakyWord(flaky, 0x20, word, 6), word ^ 0x241);
  // Entries for another address leave the word unchanged.
  EXPECT_EQ(FlakyWord(flaky, 0x21, word, 2), word);
}

// Each block of kSpiceBlockWords must hit kSoundSpiceChecksum, every word must fit in 10 bits, and
// the first two 1024-word spans must differ.
TEST(DemoSpiceRomTest, EveryBlockHasASoundChecksum) {
  const std::vector<std::uint16_t> rom = DemoSpiceRom(3);
  ASSERT_EQ(rom.size(), 3 * kSpiceBlockWords);
  for (std::size_t block = 0; block < 3; ++block) {
    const std::vector<std::uint16_t> words(rom.begin() + static_cast<std::ptrdiff_t>(block * kSpiceBlockWords),
                                           rom.begin() + static_cast<std::ptrdiff_t>((block + 1) * kSpiceBlockWords));
    EXPECT_EQ(SpiceChecksum(words), kSoundSpiceChecksum) << "block " << block;
    for (const std::uint16_t word : words) ASSERT_LE(word, 0x3FF);
  }
  EXPECT_NE(std::vector<std::uint16_t>(rom.begin(), rom.begin() + 1024),
            std::vector<std::uint16_t>(rom.begin() + 1024, rom.begin() + 2048));
}

// The words a whole read of `count` words at 0x400 brings, and the board idle again.
std::vector<std::uint16_t> ReadWords(Board& board, std::size_t count) {
  board.Receive(kRomReadCode);
  Bytes stream;
  // Sends the seven bytes after the read code (starting 0x04, 0x00) and keeps only the last reply,
  // which carries the stream.
  for (const std::uint8_t byte : Bytes{0x04, 0x00, 0, 0, 0, 0, 0}) stream = board.Receive(byte).AllBytes();
  std::vector<std::uint16_t> words;
  // Stream byte 0 is skipped; each word is a high and a low byte with the 10-bit value in the top
  // bits, so 0x55, 0x40 gives 0x5540 >> 6 = 0x155.
  for (std::size_t i = 0; i < count; ++i) words.push_back(static_cast<std::uint16_t>((stream[1 + 2 * i] << 8 | stream[2 + 2 * i]) >> 6));
  EXPECT_EQ(board.Receive(kStopCode).AllBytes(), Bytes({kStopCode}));
  return words;
}

TEST(FlakyBitsTest, TheBoardFlipsTheChosenBitsOnTheChosenReads) {
  ProgramOptions options;
  // The demo ROM goes in at 0x400, so flaky address 401 is word 1 (every 2) and 7FF is word 0x3FF
  // (every 3).
  ASSERT_EQ(ParseCommandLine({"--folder", "/tmp", "--demo-spice", "400", "--flaky", "401:41", "--flaky=7FF:200:3"}, options),
            std::nullopt);
  ASSERT_EQ(options.board.roms.size(), 1u);
  EXPECT_EQ(options.board.roms[0].start, 0x400u);
  const std::vector<std::uint16_t> demo = DemoSpiceRom(2);
  EXPECT_EQ(options.board.roms[0].words, demo);

  Board board(options.board);
  // The board counts reads from 1, and each ReadWords call is one read.
  for (int read = 1; read <= 6; ++read) {
    std::vector<std::uint16_t> expected = demo;
    if (read % 2 == 0) expected[1] ^= 0x41;
    if (read % 3 == 0) expected[0x3FF] ^= 0x200;
    EXPECT_EQ(ReadWords(board, demo.size()), expected) << "read " << read;
  }
  EXPECT_TRUE(board.Unexpected().empty());
}

TEST(FlakyBitsTest, DemoSpiceNeedsAnAddress) {
  ProgramOptions options;
  const auto error = ParseCommandLine({"--folder", "/tmp", "--demo-spice", "xyz"}, options);
  ASSERT_TRUE(error);
  // START is given in hex, so "xyz" is refused with the same START wording that --rom uses.
  EXPECT_EQ(*error, "the option --demo-spice needs START, a hex address up to 1FFFF, not \"xyz\"");
}

}  // namespace
}  // namespace vantrel::boardsim
