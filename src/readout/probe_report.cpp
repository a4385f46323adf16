/*
 * Splits each probed bank's 0000-0FFF into 1K blocks and judges each one: a block of one value is
 * empty; any other block is looked up among the known chips by its SHA-256 and word count.
 * ProbeBlocks reads both banks side by side, reports a block that is identical in both banks once,
 * and orders the blocks bank 0 first. ProbeLines turns the judged blocks into a line each and a
 * closing summary of what the socket holds.
 */
#include "readout/probe_report.h"

#include <algorithm>
#include <span>

#include "platform/sha256.h"
#include "readout/read_judgement.h"
#include "readout/read_verdict.h"
#include "readout/word_text.h"

namespace vantrel {
namespace {

bool FitsBank(const KnownChip& row, const ProbedBlock& block) {
  // A row with no bank fits any block, and so does a block seen in both banks; otherwise
  // ChipBank::One needs bank 1 and any other row bank needs a block not of bank 1.
  if (row.bank == ChipBank::None || block.bothBanks) return true;
  return (row.bank == ChipBank::One) == (block.bank == 1);
}

std::string BankText(const ProbedBlock& block) {
  return block.bothBanks ? "banks 0 and 1" : "bank " + std::to_string(block.bank);
}

std::string ImageNames(const ProbedBlock& block) {
  std::string names;
  for (const KnownChip& row : block.images) names += (names.empty() ? "" : " or ") + PublicImageName(row);
  return names;
}

ProbedBlock Judge(unsigned bank, std::uint32_t first, std::span<const std::uint16_t> words, bool bothBanks,
                  const std::vector<KnownChip>& knownChips) {
  ProbedBlock block;
  block.bank = bank;
  block.bothBanks = bothBanks;
  block.first = first;
  block.words.assign(words.begin(), words.end());
  // The hash is taken before the one-value check, so an empty block carries one too.
  block.sha256 = WordsSha256(words);
  if (const std::optional<std::uint16_t> value = OneValueOfAll(block.words)) {
    block.value = *value;
    // content stays at its default kEmpty and images stay empty.
    return block;  // kEmpty
  }
  for (const KnownChip& row : knownChips) {
    // Several rows can match one block; ImageNames joins them with "or".
    if (row.sha256 == block.sha256 && static_cast<std::size_t>(row.words) == words.size() && FitsBank(row, block)) {
      block.images.push_back(row);
    }
  }
  block.content = block.images.empty() ? BlockContent::kUnknown : BlockContent::kKnownImage;
  return block;
}

std::span<const std::uint16_t> BlockOf(const std::optional<std::vector<std::uint16_t>>& bank, std::uint32_t first) {
  // A bank not read, or one too short for the whole block, gives an empty span and no block: 0x900
  // words give blocks at 0000 and 0400 only.
  if (!bank || bank->size() < first + kProbeBlockWords) return {};
  return std::span<const std::uint16_t>(*bank).subspan(first, kProbeBlockWords);
}

}  // namespace

std::vector<ProbedBlock> ProbeBlocks(const ProbeWords& words, const std::vector<KnownChip>& knownChips) {
  std::vector<ProbedBlock> blocks;
  for (std::uint32_t first = 0; first < kProbeBankWords; first += kProbeBlockWords) {
    const std::span<const std::uint16_t> zero = BlockOf(words.bank0, first);
    const std::span<const std::uint16_t> one = BlockOf(words.bank1, first);
    // Identical words in both banks count as one chip: the bank 0 block is marked as both banks
    // and no bank 1 block is added.
    const bool same = !zero.empty() && !one.empty() && std::equal(zero.begin(), zero.end(), one.begin());
    if (!zero.empty()) blocks.push_back(Judge(0, first, zero, same, knownChips));
    if (!one.empty() && !same) blocks.push_back(Judge(1, first, one, false, knownChips));
  }
  // Bank 0 first, then bank 1, each in address order.
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const ProbedBlock& a, const ProbedBlock& b) { return a.bank < b.bank; });
  return blocks;
}

std::string ProbedRange(const ProbedBlock& block) {
  std::string range = AddressText(block.first) + "-" + AddressText(block.first + kProbeBlockWords - 1);
  if (block.bank == 1 && !block.bothBanks) range += ", bank 1";
  return range;
}

TextList ProbeLines(const std::vector<ProbedBlock>& blocks) {
  TextList lines;
  std::string holds;
  std::string unknown;
  for (const ProbedBlock& block : blocks) {
    const std::string where = "Probe: " + BankText(block) + ", " + AddressText(block.first) + "-" +
                              AddressText(block.first + kProbeBlockWords - 1) + ": ";
    switch (block.content) {
      case BlockContent::kEmpty:
        lines.push_back(where + "empty (every word " + WordText(block.value) + ")");
        break;
      case BlockContent::kKnownImage:
        lines.push_back(where + ImageNames(block) + ", its public image");
        // Each known image also goes into the one "The socket holds" sentence, separated by
        // semicolons.
        holds += (holds.empty() ? "" : "; ") + ImageNames(block) + " at " + ProbedRange(block) + ", its public image";
        break;
      case BlockContent::kUnknown:
        lines.push_back(where + "words of no known image, SHA-256 " + block.sha256);
        unknown += (unknown.empty() ? "" : ", ") + ProbedRange(block);
        break;
    }
  }
  if (!holds.empty()) lines.push_back("The socket holds " + holds);
  if (!unknown.empty()) {
    lines.push_back("Words of no known image at " + unknown + ": export the probe to keep them");
  }
  // With no known or unknown block, every block read one value or there was none, so the hint
  // about seating and the Phi link follows.
  if (holds.empty() && unknown.empty()) {
    lines.push_back("Nothing answered: every block read one value. Check that the chip is seated well and the "
                    "Phi voltage link is set as the chip needs");
  }
  lines.emplace_back();
  return lines;
}

}  // namespace vantrel
