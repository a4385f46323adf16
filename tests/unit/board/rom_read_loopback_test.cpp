// Whole ROM reads against the simulator's own board: a 1024-word chip cut
// into arrivals in every way, the second bank, Stop and close during a read,
// and the board's faults.

#include "board/loopback_rig.h"
#include "board/rom_read.h"
#include "board/stand_in_microcode.h"
#include "test_chips.h"

namespace vantrel::loopback {
namespace {

using Kind = fakes::ScriptedMessages::Kind;
using Lines = std::vector<std::string>;

std::vector<std::uint16_t> ChipWords(std::size_t count, unsigned salt) {
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i < count; ++i) words.push_back(static_cast<std::uint16_t>((i * 37 + salt) % 1024));
  return words;
}

// Formats value as uppercase hex, zero-padded to `digits`. For example, Hex(0x405, 4) is "0405"
// and Hex(0x11, 3) is "011".
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Uses a fixed seed of 5. A fault text that AddFault does not accept fails the case at once.
boardsim::BoardSettings Board(std::vector<boardsim::RomImage> roms, const char* fault = nullptr) {
  boardsim::BoardSettings settings;
  settings.roms = std::move(roms);
  settings.seed = 5;
  if (fault) {
    EXPECT_EQ(boardsim::AddFault(fault, settings.faults), std::nullopt) << fault;
  }
  return settings;
}

SelectedChip Chip(int start, int size, bool secondBank = false) {
  return fakes::ReadChip(start, size, 0x230, 0x230 << 6, secondBank, false, "67", "");
}

class RomReadLoopbackTest : public LoopbackFixture {
 protected:
  void StartBoard(boardsim::BoardSettings settings, boardsim::LineSettings line = {}) {
    Start(std::move(settings), line);
    romRead.emplace(rig().cycle, microcode);
    rig().cycle.AddTransaction(*romRead);
  }
  void Click(const SelectedChip& chip) {
    rig().Command([&] { return romRead->StartROMread(chip, VoltageCheck{}); });
  }
  std::size_t Count(const std::string& line) {
    return static_cast<std::size_t>(std::count(rig().log.lines.begin(), rig().log.lines.end(), line));
  }

  fakes::StandInMicrocode microcode;
  std::optional<RomRead> romRead;
};

TEST_F(RomReadLoopbackTest, AWholeChipIsReadWordForWordHoweverTheBytesArrive) {
  const auto words = ChipWords(1024, 3);
  // The default arrivals, single bytes, 3-byte pieces and random pieces from seed 1234.
  const Arrivals cuts[] = {{}, Arrivals::InPieces(1), Arrivals::InPieces(3), Arrivals::InRandomPieces(1234)};
  for (const Arrivals& cut : cuts) {
    SCOPED_TRACE("pieces of " + std::to_string(cut.pieceSize) + (cut.randomSeed ? " (random)" : ""));
    StartBoard(Board({{0x400, words}}));
    rig().arrivals = cut;
    Click(Chip(0x400, 1024));
    // The question after the read, whether to keep the words, is answered No.
    rig().messages.Expect(Kind::YesNo, false);
    ASSERT_TRUE(rig().RunUntilIdle());

    Lines expected{"Phi voltage link in the GND position", "Cmd: Read ROM... >OK", "", "Calculator Model:        = HP-67", "ROM Read Start Address:  = $00400", ""};
    TextList hex;
    for (std::size_t i = 0; i < words.size(); ++i) {
      hex.push_back(Hex(words[i], 3));
      expected.push_back(Hex(0x400 + static_cast<unsigned>(i), 4) + "  " + hex.back() + " op" + hex.back());
    }
    expected.insert(expected.end(), {"", "Success!", "", "1024 words, no comparison data to mark them OK or Fail", "", ""});
    EXPECT_EQ(rig().log.lines, expected);
    EXPECT_EQ(romRead->Words(), words);
    // Start 0x400 goes out as 04 00, 0x230 as 02 30 and 0x230 << 6 as 8C 00.
    EXPECT_EQ(rig().board.Received(), boardsim::Bytes({2, 0x04, 0x00, 0x02, 0x30, 0x8C, 0x00, 0, 4}));
    EXPECT_TRUE(rig().board.Idle());
    CheckBoard();
  }
}

// On an unpaced line without latency and a paced one with latencies of 0 to
// 21 ms, 0 to about 40 bytes of the
// stream come between the last word and the board's answer, among them the
// 04 high bytes of the next chip's words. Each read is cut once more at every
// byte from inside its last word to the answer, the rest coming 150 ms later.
TEST_F(RomReadLoopbackTest, TheAnswerIsFoundBehindTheWordsInFlightHoweverTheyAreCut) {
  const auto words = ChipWords(1024, 3);
  // A second chip right after the first keeps the board streaming words behind the first chip's
  // end.
  const std::vector<std::uint16_t> next(64, 0x011);  // sent as 04 40
  // 5 + 2 * 1024 = 2053 bytes come before the answer. Cutting starts two bytes earlier, inside the
  // last word.
  const std::size_t beforeAnswer = 5 + 2 * words.size();  // acknowledgements and words
  std::size_t fewest = SIZE_MAX;
  std::size_t most = 0;
  // Latency -1 stands for the unpaced line with no latency; 0 to 21 are paced latencies in
  // milliseconds.
  for (int latency = -1; latency <= 21; ++latency) {
    const boardsim::LineSettings line{latency >= 0, std::chrono::milliseconds(std::max(latency, 0))};
    SCOPED_TRACE((line.pace ? "paced, latency " : "unpaced, latency ") + std::to_string(line.latency.count()) + " ms");
    std::optional<std::size_t> total;  // bytes received, learned from a first read uncut
    // The first pass is uncut and only learns the total bytes received. The cut stays at 2051
    // until total is known, then moves by one up to the last byte.
    for (std::size_t cut = beforeAnswer - 2; !total || cut < *total; cut += total ? 1 : 0) {
      SCOPED_TRACE(total ? "cut at " + std::to_string(cut) : "uncut");
      StartBoard(Board({{0x400, words}, {0x800, next}}), line);
      if (total) rig().arrivals = {0, std::nullopt, cut, 150ms};
      Click(Chip(0x400, 1024));
      rig().messages.Expect(Kind::YesNo, false);
      ASSERT_TRUE(rig().RunUntilIdle());
      ASSERT_EQ(Count("Success!"), 1u);
      // The position line, the header, the words, "Success!" and the verdict: nothing after the last word.
      ASSERT_EQ(rig().log.lines.size(), 6 + words.size() + 6);
      EXPECT_EQ(rig().log.lines.back(), "");
      EXPECT_EQ(romRead->Words(), words);
      EXPECT_TRUE(rig().board.Idle());
      CheckBoard();
      if (!total) {
        total = rig().received;
        // Total minus the 2053 bytes before the answer, minus the answer byte, counts the bytes
        // that came between the words and the answer.
        fewest = std::min(fewest, *total - beforeAnswer - 1);
        most = std::max(most, *total - beforeAnswer - 1);
      }
    }
  }
  EXPECT_EQ(fewest, 0u);
  EXPECT_GE(most, 40u);
}

TEST_F(RomReadLoopbackTest, TheStartBankFlagPicksTheChipOfTheSecondBank) {
  // The same 0x400 offset in both banks. Salts 1 and 2 make the two first words differ.
  StartBoard(Board({{0x0400, ChipWords(16, 1)}, {0x10400, ChipWords(16, 2)}}));
  for (bool secondBank : {false, true}) {
    Click(Chip(secondBank ? 0x10400 : 0x0400, 16, secondBank));
    rig().messages.Expect(Kind::YesNo, false);
    ASSERT_TRUE(rig().RunUntilIdle());
    EXPECT_EQ(romRead->Words().front(), secondBank ? 2 : 1);
  }
}

TEST_F(RomReadLoopbackTest, StopOrCloseDuringAReadEndItWhenTheBoardConfirms) {
  for (bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "close" : "Stop");
    StartBoard(Board({{0x000, ChipWords(1024, 9)}}));
    Click(Chip(0x000, 1024));
    while (romRead->Words().empty()) rig().Run(1ms);
    const std::size_t wordsBeforeStop = romRead->Words().size();
    ASSERT_LT(wordsBeforeStop, 1024u);
    if (closing) {
      // The first close query is refused while the board is stopped. The window closes only once
      // the board confirms, as closeCalls shows.
      EXPECT_FALSE(rig().driver.CloseQuery());
    } else {
      rig().Command([&] { return rig().cycle.stopButtClick(); });
    }
    EXPECT_EQ(rig().cycle.State(), kStateStop);
    ASSERT_TRUE(rig().RunUntilIdle());
    EXPECT_EQ(Count("Cmd: Stop all... >OK"), 1u);
    EXPECT_EQ(Count("Success!"), 0u);
    EXPECT_EQ(rig().window.closeCalls, closing ? 1 : 0);
    // Words that arrive after the Stop are not added to the read.
    EXPECT_EQ(romRead->Words().size(), wordsBeforeStop);
    // The last byte the board received must be 4.
    EXPECT_EQ(rig().board.Received().back(), 4);
    EXPECT_TRUE(rig().board.Idle());
    CheckBoard();
  }
}

TEST_F(RomReadLoopbackTest, EachFaultOfTheBoardEndsTheReadWithItsReport) {
  struct Case {
    const char* fault;
    std::string errorLine;
    bool timesOut;
    std::size_t wordsKept;
  };
  // wordsKept counts the words the read holds when it ends. For hangup-after=55, 55 bytes minus 5
  // acknowledgements leave 50, which is 25 words.
  const Case cases[] = {
      {"wrong-ack=0", "ERROR: Received invalid data at index: 1100", false, 0},
      {"wrong-ack=2", "ERROR: Received invalid data at index: 1102", false, 0},
      {"wrong-ack=4", "ERROR: Received invalid data at index: 1104", false, 0},
      {"wrong-final=7", "ERROR: Received invalid data at index: 1106", false, 64},
      {"silent-final", "ERROR: Communications reception timed out at index: 1106", true, 64},
      {"stall-after=40", "ERROR: Communications reception timed out at index: 1105", true, 40},
      {"hangup-after=55", "ERROR: Communications reception timed out at index: 1105", true, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    StartBoard(Board({{0x400, ChipWords(64, 4)}}, c.fault));
    Click(Chip(0x400, 64));
    // Only time-outs show a message box, so only those cases queue one.
    if (c.timesOut) rig().messages.Expect(Kind::Message);
    ASSERT_TRUE(rig().RunUntilIdle());
    EXPECT_EQ(Count(c.errorLine), 1u);
    EXPECT_EQ(romRead->Words().size(), c.wordsKept);
    // Word 0 at 0x400 with salt 4 is 004, so this line is in the log exactly when any word was
    // kept.
    EXPECT_EQ(Count("0400  004 op004"), c.wordsKept > 0 ? 1u : 0u);  // the words read stay in the log
    CheckBoard();
  }
}

}  // namespace
}  // namespace vantrel::loopback
