// Probe Socket against the simulator's own board: both banks read after one
// voltage question, the blocks named from the known chips' images, the reads
// handed over; Stop in bank 1 ends the probe without a report.

#include "board/socket_probe.h"

#include "board/loopback_rig.h"
#include "board/stand_in_microcode.h"
#include "platform/sha256.h"

namespace vantrel::loopback {
namespace {

std::vector<std::uint16_t> Words(unsigned seed) {
  std::vector<std::uint16_t> words(0x400);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint16_t>((i * 37 + seed * 71) & 0x3FF);
  return words;
}

class SocketProbeTest : public LoopbackFixture {
 protected:
  // Two chips: one of no banks at 0400, which answers alike in both, and one
  // at 0800 of bank 1.
  void StartBoard(boardsim::LineSettings line = {}) {
    boardsim::BoardSettings settings;
    settings.roms = {{0x400, Words(1)}, {0x10400, Words(1)}, {0x10800, Words(2)}};
    Start(std::move(settings), line);
    romRead.emplace(rig().cycle, microcode);
    probe.emplace(rig().cycle, *romRead);
    rig().cycle.AddTransaction(*romRead);
    rig().cycle.AddTransaction(*probe);
    probe->UseKnownChips({
        {"25", "1818-0154", ChipKind::Rom, 0x400, 0x400, ChipBank::None, 0, 0, WordsSha256(Words(1)), WordsFrom::Dump},
        {"34C", "", ChipKind::RomRam, 0x800, 0x400, ChipBank::One, 0, 0, WordsSha256(Words(2)), WordsFrom::Source},
    });
  }
  std::size_t Count(const std::string& line) {
    return static_cast<std::size_t>(std::count(rig().log.lines.begin(), rig().log.lines.end(), line));
  }

  fakes::StandInMicrocode microcode;
  std::optional<RomRead> romRead;
  std::optional<SocketProbe> probe;
};

TEST_F(SocketProbeTest, ChipsInTwoBanksAreBothNamed) {
  StartBoard();
  rig().Command([&] { return probe->Start(ProbeBanks::kBoth, rig().setting.Asking()); });
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_EQ(rig().voltage.asked.size(), 1u);
  EXPECT_EQ(microcode.prepared, 0);  // no definition, no opcode table
  EXPECT_EQ(Count("Cmd: Read ROM... >OK"), 2u);
  EXPECT_EQ(Count("Probe: banks 0 and 1, 0400-07FF: 1818-0154 (25), its public image"), 1u);
  EXPECT_EQ(Count("Probe: bank 1, 0800-0BFF: the 34C ROM/RAM block 0800-0BFF, bank 1, its public image"), 1u);
  EXPECT_EQ(Count("The socket holds 1818-0154 (25) at 0400-07FF, its public image; the 34C ROM/RAM block 0800-0BFF, "
                  "bank 1 at 0800-0BFF, bank 1, its public image"),
            1u);
  // No word lines: 8,192 words become twelve block lines.
  EXPECT_LT(rig().log.lines.size(), 40u);
  ASSERT_EQ(rig().window.probes.size(), 1u);
  const ProbeResult& result = rig().window.probes.front();
  ASSERT_EQ(result.reads.size(), 2u);
  EXPECT_EQ(result.reads.back().chip.iRomStart, 0);  // bank 0 last: the last read
  EXPECT_EQ(result.reads.front().chip.iRomStart, 0x10000);
  EXPECT_EQ(result.reads.back().words.size(), std::size_t{kProbeBankWords});
  EXPECT_FALSE(probe->Running());
  ExpectIdle();
}

TEST_F(SocketProbeTest, OneBankOnly) {
  StartBoard();
  rig().Command([&] { return probe->Start(ProbeBanks::kOne, rig().setting.Asking()); });
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_EQ(Count("Probe Socket: bank 0, 0000-0FFF"), 0u);
  EXPECT_EQ(Count("Probe: bank 1, 0000-03FF: empty (every word 3FF)"), 1u);
  ASSERT_EQ(rig().window.probes.size(), 1u);
  EXPECT_EQ(rig().window.probes.front().reads.size(), 1u);
}

TEST_F(SocketProbeTest, StopInBankOneEndsTheProbeWithoutAReport) {
  // At line speed the stream comes in pieces of a few words, one per latency period.
  StartBoard(boardsim::LineSettings{true, std::chrono::milliseconds(16)});
  rig().Command([&] { return probe->Start(ProbeBanks::kBoth, rig().setting.Asking()); });
  for (int ms = 0; ms < 60000 && (Count("Probe Socket: bank 1, 0000-0FFF") == 0 || romRead->Words().empty()); ++ms) {
    rig().Run(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(Count("Probe Socket: bank 1, 0000-0FFF"), 1u);
  rig().Command([&] { return rig().cycle.stopButtClick(); });
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_EQ(Count("Probe Socket: the read of bank 1 did not succeed, no report"), 1u);
  EXPECT_TRUE(rig().window.probes.empty());
  EXPECT_FALSE(probe->Running());
  ExpectIdle();
}

}  // namespace
}  // namespace vantrel::loopback
