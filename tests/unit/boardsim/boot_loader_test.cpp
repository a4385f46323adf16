// The simulated board's boot loader: its replies packet by packet, the words
// it keeps, the faults it can be told to show, and its command-line options.

#include "boardsim/boot_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "boardsim/board.h"
#include "boardsim/command_line.h"
#include "../../support/temp_folder.h"

namespace vantrel::boardsim {
namespace {

// Joins the bytes of every write in the response and drops the pauses between them, so tests
// compare only what was sent.
Bytes Sent(const Response& response) { return response.AllBytes(); }

// A block start, eight word packets (words first, first+1, ...) and the write.
Bytes BlockPackets(int address, std::uint16_t first) {
  // A block-start packet is 0x00 followed by the address, low byte first; 0x0140 gives 0x00, 0x40,
  // 0x01.
  Bytes bytes = {0x00, static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8)};
  // Eight packets of four words make the 32-word block that the flash file and the block*32
  // addresses elsewhere assume; the whole run is 3 + 8*9 + 1 = 76 bytes.
  for (int packet = 0; packet < 8; ++packet) {
    bytes.push_back(0x01);
    for (int i = 0; i < 4; ++i) {
      // Words count up across packets, so with first=0x1000 the third packet holds 0x1008 to
      // 0x100B.
      const auto word = static_cast<std::uint16_t>(first + packet * 4 + i);
      bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
      // Each word is sent low byte first.
      bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
  }
  // 0x02 asks the loader to write the buffered block.
  bytes.push_back(0x02);
  return bytes;
}

// Feeds the board one byte at a time and collects every reply.
Bytes Feed(Board& board, const Bytes& bytes) {
  Bytes replies;
  for (std::uint8_t byte : bytes) {
    // Bytes that do not finish a packet get an empty reply, so the result holds only the
    // acknowledgements.
    const Bytes reply = Sent(board.Receive(byte));
    replies.insert(replies.end(), reply.begin(), reply.end());
  }
  return replies;
}

TEST(BootLoaderTest, AcknowledgesEachPacketWhenItIsCompleteAndKeepsTheWords) {
  fixtures::TempFolder folder;
  BoardSettings settings;
  settings.boot.flashFile = folder.File("flash.txt");
  Board board(settings);

  // The lone 0x00 is echoed and puts the board into the boot loader, as the later out-of-turn
  // reports show.
  EXPECT_EQ(Sent(board.Receive(0x00)), Bytes({0x00}));
  // 0x05 is echoed at once and again only when its two following bytes have arrived.
  EXPECT_EQ(Sent(board.Receive(0x05)), Bytes({0x05}));
  EXPECT_EQ(Sent(board.Receive(0x00)), Bytes());
  EXPECT_EQ(Sent(board.Receive(0x00)), Bytes({0x05}));
  // The block start is answered with 0x00, each word packet with 1 and the write with 0x02.
  EXPECT_EQ(Feed(board, BlockPackets(0x0140, 0x1000)), Bytes({0x00, 1, 1, 1, 1, 1, 1, 1, 1, 0x02}));
  // A verify is answered with its echo followed by a status byte.
  EXPECT_EQ(Feed(board, {0x03}), Bytes({0x03, kBootVerified}));
  EXPECT_EQ(Feed(board, {0x05, 0x00, 0xFF}), Bytes({0x05, 0x05}));
  // The board stays busy until 0x06 is echoed.
  EXPECT_FALSE(board.Idle());
  EXPECT_EQ(Feed(board, {0x06}), Bytes({0x06}));
  EXPECT_TRUE(board.Idle());
  EXPECT_TRUE(board.Unexpected().empty());

  std::ifstream file(folder.File("flash.txt"));
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The flash file holds the block address in decimal (0x0140 is 320), then each word in decimal
  // (4096 to 4127), each followed by "~".
  std::string expected = "320~";
  for (int i = 0; i < 32; ++i) expected += std::to_string(0x1000 + i) + "~";
  EXPECT_EQ(text, expected + "\n");
}

TEST(BootLoaderTest, FailsTheVerifyOfTheChosenBlockOnly) {
  BootLoaderSettings settings;
  // Blocks are counted from 1, so the second block, at address 32, is the one that fails.
  settings.failVerifyOfBlock = 2;
  BootLoader loader(settings);
  loader.Start();
  std::vector<std::uint8_t> statuses;
  for (int block = 0; block < 3; ++block) {
    for (std::uint8_t byte : BlockPackets(block * 32, 7)) loader.Receive(byte);
    // The status is the second byte of the verify reply, after the echo.
    statuses.push_back(loader.Receive(0x03).reply.at(1));
  }
  EXPECT_EQ(statuses, (std::vector<std::uint8_t>{kBootVerified, kBootNotVerified, kBootVerified}));
  EXPECT_EQ(loader.Flashed().size(), 3u);
  // Flashed is keyed by block address and still holds the block whose verify failed; word 31 of
  // the block at 64 is 7 + 31 = 38.
  EXPECT_EQ(loader.Flashed().at(64)[31], 7 + 31);
}

TEST(BootLoaderTest, FallsSilentWhenTheChosenBlockStarts) {
  BoardSettings settings;
  // Counted from 1, so the board goes quiet at the start of the second block.
  settings.boot.silentFromBlock = 2;
  Board board(settings);
  Feed(board, {0x00});
  // The first block still gets all ten acknowledgements: block start, eight packets and the write.
  EXPECT_EQ(Feed(board, BlockPackets(0, 1)).size(), 10u);
  EXPECT_EQ(Feed(board, {0x03}).size(), 2u);
  EXPECT_TRUE(Feed(board, BlockPackets(32, 1)).empty());
  // Once silent the board answers nothing, not even a stop, and the bytes are not reported as
  // unexpected.
  EXPECT_TRUE(Feed(board, {0x03, 0x06, 0x04}).empty());
  EXPECT_TRUE(board.Unexpected().empty());
}

// Offsets count every byte the board received, starting at 0 with the byte that entered the
// loader.
TEST(BootLoaderTest, PacketsOutOfTurnAreReportedAndStopIsHonoured) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* report;
  };
  const Case cases[] = {
      {"words before a block start", {0x00, 0x01}, "unexpected byte 0x01 (1) at offset 1 during the boot loader"},
      {"write of a partly filled buffer", {0x00, 0x00, 0x00, 0x00, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0x02},
       "unexpected byte 0x02 (2) at offset 13 during the boot loader (block at 0x0000, 4 words buffered)"},
      {"verify before a write", {0x00, 0x03}, "unexpected byte 0x03 (3) at offset 1 during the boot loader"},
      {"an unknown command", {0x00, 0x09}, "unexpected byte 0x09 (9) at offset 1 during the boot loader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    Feed(board, c.bytes);
    ASSERT_EQ(board.Unexpected().size(), 1u);
    EXPECT_EQ(board.Unexpected()[0].Describe(), c.report);
  }
  // After a complete 0x05 packet, a stop (0x04) is echoed and returns the board to idle.
  Board board;
  Feed(board, {0x00, 0x05, 0x00, 0x00});
  EXPECT_EQ(Feed(board, {0x04}), Bytes({0x04}));  // Stop between packets
  EXPECT_TRUE(board.Idle());
}

TEST(BootLoaderTest, CommandLineOptions) {
  ProgramOptions options;
  // The block options take their value either as the next argument or after "=".
  ASSERT_EQ(ParseCommandLine({"--folder", ".", "--boot-fail-block", "3", "--boot-silent-block=5", "--flash-file",
                              "f.txt"},
                             options),
            std::nullopt);
  EXPECT_EQ(options.board.boot.failVerifyOfBlock, 3u);
  EXPECT_EQ(options.board.boot.silentFromBlock, 5u);
  EXPECT_EQ(options.board.boot.flashFile, "f.txt");

  ProgramOptions bad;
  // Zero is refused because blocks are counted from 1, and text that is not a number gets the same
  // message.
  EXPECT_EQ(ParseCommandLine({"--folder", ".", "--boot-fail-block", "0"}, bad),
            "the block number of --boot-fail-block must be 1 or more, not \"0\"");
  EXPECT_EQ(ParseCommandLine({"--folder", ".", "--boot-silent-block", "x"}, bad),
            "the block number of --boot-silent-block must be 1 or more, not \"x\"");
  // An empty value after "=" is refused rather than taken as a file name.
  EXPECT_EQ(ParseCommandLine({"--folder", ".", "--flash-file="}, bad), "the option --flash-file needs a file name");
}

}  // namespace
}  // namespace vantrel::boardsim
