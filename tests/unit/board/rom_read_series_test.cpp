// Read ROM three times against the simulator's own board with a flaky word:
// one voltage question, three reads logged as usual, the verdict, and the
// majority as the words of the last read; Stop or a silent board in any read
// ends the series without a verdict.

#include "board/rom_read_series.h"

#include "board/loopback_rig.h"
#include "board/stand_in_microcode.h"
#include "readout/read_compare.h"
#include "readout/word_text.h"
#include "test_chips.h"

namespace vantrel::loopback {
namespace {

using Kind = fakes::ScriptedMessages::Kind;

constexpr int kWords = 64;

std::vector<std::uint16_t> ChipWords() {
  std::vector<std::uint16_t> words;
  for (int i = 0; i < kWords; ++i) words.push_back(static_cast<std::uint16_t>((i * 389 + 17) % 1024));
  return words;
}

TextList Hex(const std::vector<std::uint16_t>& words) {
  TextList lines;
  for (const std::uint16_t word : words) lines.push_back(WordText(word));
  return lines;
}

class RomReadSeriesTest : public LoopbackFixture {
 protected:
  // The chip at 400, its word 41F flipping in bits 6 and 0 on every
  // `flakyEvery`-th read (0: never); a fault by name when given.
  void StartBoard(std::uint32_t flakyEvery, const char* fault = nullptr, boardsim::LineSettings line = {}) {
    boardsim::BoardSettings settings;
    settings.roms = {{0x400, ChipWords()}};
    if (flakyEvery != 0) settings.faults.flakyBits.push_back({0x41F, 0x41, flakyEvery});
    if (fault != nullptr) {
      EXPECT_EQ(boardsim::AddFault(fault, settings.faults), std::nullopt);
    }
    Start(std::move(settings), line);
    romRead.emplace(rig().cycle, microcode);
    series.emplace(rig().cycle, *romRead);
    rig().cycle.AddTransaction(*romRead);
    rig().window.onReadFinished = [this](const FinishedRead& read) {
      if (read.majority) {
        majority = read.words;
        majorityVerdict = read.verdict;
      } else {
        succeeded.push_back(read.words);
      }
    };
    microcode.reference = Hex(ChipWords());  // no comparison file question unless a test clears it
  }
  void StartSeries() {
    rig().Command([&] {
      return series->Start(fakes::ReadChip(0x400, kWords, 0x230, 0x230 << 6, false, false, "67", "VT-0909-67"),
                           rig().setting.Asking());
    });
  }
  std::size_t Count(const std::string& line) {
    return static_cast<std::size_t>(std::count(rig().log.lines.begin(), rig().log.lines.end(), line));
  }
  // The log from the line `first` on.
  std::vector<std::string> From(const std::string& first) {
    const auto& lines = rig().log.lines;
    return {std::find(lines.begin(), lines.end(), first), lines.end()};
  }

  fakes::StandInMicrocode microcode;
  std::optional<RomRead> romRead;
  std::optional<RomReadSeries> series;
  std::vector<std::vector<std::uint16_t>> succeeded;
  std::vector<std::uint16_t> majority;
  ReadJudgement majorityVerdict;
};

TEST_F(RomReadSeriesTest, AFlakyWordIsOutvotedAndTheMajorityBecomesTheLastRead) {
  StartBoard(2);
  StartSeries();
  ASSERT_TRUE(rig().RunUntilIdle());

  EXPECT_EQ(rig().voltage.asked.size(), 1u);
  EXPECT_EQ(microcode.prepared, 1);  // the opcode table and reference words once
  EXPECT_EQ(microcode.restarted, 2);
  for (const char* line : {"Read ROM three times: read 1 of 3", "Read ROM three times: read 2 of 3",
                           "Read ROM three times: read 3 of 3"}) {
    EXPECT_EQ(Count(line), 1u) << line;
  }
  EXPECT_EQ(Count("Cmd: Read ROM... >OK"), 3u);
  EXPECT_EQ(Count("Success!"), 3u);
  ASSERT_EQ(succeeded.size(), 3u);
  const std::vector<std::uint16_t> sound = ChipWords();
  std::vector<std::uint16_t> flipped = sound;
  flipped[0x1F] ^= 0x41;
  EXPECT_EQ(succeeded[1], flipped);
  char unstable[64];
  std::snprintf(unstable, sizeof unstable, "041F  %03X  %03X  %03X  bits 6 0", sound[0x1F], flipped[0x1F], sound[0x1F]);
  EXPECT_EQ(From(unstable), (std::vector<std::string>{unstable, "Majority of 3 reads: 1 unstable word", ""}));
  EXPECT_EQ(majority, sound);
  EXPECT_EQ(romRead->Words(), sound);
  EXPECT_FALSE(series->Running());
  ExpectIdle();
}

// The majority is what the chip keeps as comparison data; the question comes
// once, after the verdict.
TEST_F(RomReadSeriesTest, ReadsThatAgreeGiveTheirDigestAndOneComparisonFileQuestion) {
  StartBoard(0);
  microcode.reference.clear();
  rig().messages.Expect(Kind::YesNo, true);
  StartSeries();
  ASSERT_TRUE(rig().RunUntilIdle());
  const std::string verdict = "3 reads agree, SHA-256 " + WordsSha256(ChipWords());
  EXPECT_EQ(From(verdict), (std::vector<std::string>{verdict, ""}));
  ASSERT_EQ(microcode.created.size(), 1u);
  EXPECT_EQ(microcode.created[0], ChipWords());
}

TEST_F(RomReadSeriesTest, StopInTheSecondReadEndsTheSeriesWithoutAVerdict) {
  // At line speed the stream comes in pieces of a few words, one per latency period.
  StartBoard(2, nullptr, boardsim::LineSettings{true, std::chrono::milliseconds(16)});
  StartSeries();
  for (int ms = 0; ms < 20000 && (Count("Read ROM three times: read 2 of 3") == 0 || romRead->Words().empty());
       ++ms) {
    rig().Run(std::chrono::milliseconds(1));
  }
  ASSERT_LT(romRead->Words().size(), std::size_t{kWords});
  rig().Command([&] { return rig().cycle.stopButtClick(); });
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_EQ(From("Cmd: Stop all... >OK"),
            (std::vector<std::string>{"Cmd: Stop all... >OK", "", "",
                                      "Read ROM three times: read 2 of 3 did not succeed, no verdict", ""}));
  EXPECT_EQ(Count("Read ROM three times: read 3 of 3"), 0u);
  EXPECT_TRUE(majority.empty());
  EXPECT_FALSE(series->Running());

  // A single read afterwards is only that.
  rig().Command([&] { return romRead->StartROMread(fakes::ReadChip(0x400, kWords, 0, 0, false, false, "67", "VT-0909-67"), VoltageCheck{}); });
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_EQ(Count("Read ROM three times: read 3 of 3"), 0u);
  EXPECT_TRUE(majority.empty());
}

TEST_F(RomReadSeriesTest, ABoardThatFallsSilentEndsTheSeriesAtThatRead) {
  StartBoard(0, "stall-after=10");
  rig().messages.Expect(Kind::Message);  // the board is not responding
  StartSeries();
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_EQ(Count("ERROR: Communications reception timed out at index: 1105"), 1u);
  EXPECT_EQ(Count("Read ROM three times: read 1 of 3 did not succeed, no verdict"), 1u);
  EXPECT_EQ(Count("Read ROM three times: read 2 of 3"), 0u);
  EXPECT_TRUE(majority.empty());
}

TEST_F(RomReadSeriesTest, CancelledVoltageQuestionSendsNothing) {
  StartBoard(0);
  rig().voltage.answer = std::nullopt;  // Cancel
  rig().Command([&] {
    return series->Start(fakes::ReadChip(0x400, kWords, 0, 0, false, false, "67", "VT-0909-67"),
                         rig().setting.Asking());
  });
  EXPECT_EQ(rig().voltage.asked.size(), 1u);
  EXPECT_TRUE(rig().log.lines.empty());
  EXPECT_TRUE(rig().board.Received().empty());
  EXPECT_FALSE(series->Running());
}

}  // namespace
}  // namespace vantrel::loopback
