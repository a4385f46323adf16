// What a probe says of each 1K block, on words of our own making and a table
// that holds the hashes of their blocks.

#include "readout/probe_report.h"

#include <gtest/gtest.h>

#include "platform/sha256.h"

namespace vantrel {
namespace {

std::vector<std::uint16_t> Words(std::size_t count, unsigned seed) {
  std::vector<std::uint16_t> words(count);
  for (std::size_t i = 0; i < count; ++i) words[i] = static_cast<std::uint16_t>((i * 29 + seed * 131 + i / 3) & 0x3FF);
  return words;
}

// A bank of 0000-0FFF: empty (3FF) but for the blocks given.
std::vector<std::uint16_t> Bank(std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>> blocks) {
  std::vector<std::uint16_t> bank(kProbeBankWords, 0x3FF);
  for (const auto& [first, words] : blocks) std::copy(words.begin(), words.end(), bank.begin() + first);
  return bank;
}

struct Table {
  std::vector<std::uint16_t> rom = Words(0x400, 1);
  std::vector<std::uint16_t> spice0 = Words(0x400, 2);
  std::vector<std::uint16_t> spice1 = Words(0x400, 3);
  std::vector<std::uint16_t> unknown = Words(0x400, 4);
  std::vector<KnownChip> rows = {
      {"25", "1818-0154", ChipKind::Rom, 0x400, 0x400, ChipBank::None, 0, 0, WordsSha256(rom), WordsFrom::Dump},
      {"34C", "", ChipKind::RomRam, 0x800, 0x400, ChipBank::Zero, 0, 0, WordsSha256(spice0), WordsFrom::Source},
      {"34C", "", ChipKind::RomRam, 0x800, 0x400, ChipBank::One, 0, 0, WordsSha256(spice1), WordsFrom::Source},
  };
};

TEST(ProbeReport, EachBlockIsEmptyAKnownImageOrWordsOfNoKnownImage) {
  const Table t;
  // A chip of no banks answers alike in both: reported once. The Spice blocks differ by bank.
  const ProbeWords words{Bank({{0x400, t.rom}, {0x800, t.spice0}, {0xC00, t.unknown}}),
                         Bank({{0x400, t.rom}, {0x800, t.spice1}})};
  const std::vector<ProbedBlock> blocks = ProbeBlocks(words, t.rows);
  ASSERT_EQ(blocks.size(), 6u);
  EXPECT_EQ(ProbeLines(blocks),
            (TextList{"Probe: banks 0 and 1, 0000-03FF: empty (every word 3FF)",
                      "Probe: banks 0 and 1, 0400-07FF: 1818-0154 (25), its public image",
                      "Probe: bank 0, 0800-0BFF: the 34C ROM/RAM block 0800-0BFF, bank 0, its public image",
                      "Probe: bank 0, 0C00-0FFF: words of no known image, SHA-256 " + WordsSha256(t.unknown),
                      "Probe: bank 1, 0800-0BFF: the 34C ROM/RAM block 0800-0BFF, bank 1, its public image",
                      "Probe: bank 1, 0C00-0FFF: empty (every word 3FF)",
                      "The socket holds 1818-0154 (25) at 0400-07FF, its public image; the 34C ROM/RAM block "
                      "0800-0BFF, bank 0 at 0800-0BFF, its public image; the 34C ROM/RAM block 0800-0BFF, bank 1 at "
                      "0800-0BFF, bank 1, its public image",
                      "Words of no known image at 0C00-0FFF: export the probe to keep them", ""}));
}

TEST(ProbeReport, ABankRowNamesOnlyABlockOfItsBank) {
  const Table t;
  // Bank 1's image read in bank 0 is no one's there.
  const std::vector<ProbedBlock> blocks = ProbeBlocks({Bank({{0x800, t.spice1}}), std::nullopt}, t.rows);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[2].content, BlockContent::kUnknown);
  // Wherever it sits, a chip is named by its words.
  const std::vector<ProbedBlock> moved = ProbeBlocks({Bank({{0x000, t.rom}}), std::nullopt}, t.rows);
  EXPECT_EQ(moved[0].content, BlockContent::kKnownImage);
  EXPECT_EQ(moved[0].images.front().part, "1818-0154");
}

TEST(ProbeReport, NothingThatAnsweredSaysWhatToCheck) {
  const Table t;
  const ProbeWords silent{std::vector<std::uint16_t>(kProbeBankWords, 0x3FF), std::vector<std::uint16_t>(kProbeBankWords, 0)};
  const TextList lines = ProbeLines(ProbeBlocks(silent, t.rows));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[4], "Probe: bank 1, 0000-03FF: empty (every word 000)");
  EXPECT_EQ(lines[8],
            "Nothing answered: every block read one value. Check that the chip is seated well and the Phi voltage "
            "link is set as the chip needs");
}

}  // namespace
}  // namespace vantrel
