#pragma once
// Probe Socket: what each 1K block of the address space holds, read without a
// definition. No ROM chip has an electronic ID, but the known chips table
// holds the SHA-256 of the public images: a block that is one of them names
// the chip wherever it sits.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/known_chips.h"
#include "platform/text_list.h"
#include "readout/finished_read.h"

namespace vantrel {

inline constexpr std::uint32_t kProbeBlockWords = 0x400;
inline constexpr std::uint32_t kProbeBankWords = 0x1000;  // 0000-0FFF of a bank

enum class BlockContent {
  kEmpty,       // every word one value: nothing answered there
  kKnownImage,  // the public image of a known chip
  kUnknown,     // words of no known image
};

struct ProbedBlock {
  unsigned bank = 0;        // the bank it was read in, the first of both
  bool bothBanks = false;   // the same words in both banks: one chip, reported once
  std::uint32_t first = 0;  // the address of its first word within the bank
  BlockContent content = BlockContent::kEmpty;
  std::uint16_t value = 0;         // kEmpty: the one value
  std::vector<KnownChip> images;   // kKnownImage: the rows whose image the words are
  std::string sha256;              // of its words
  std::vector<std::uint16_t> words;
};

// The words of a probe: each bank's 0000-0FFF, or nothing for a bank not read.
struct ProbeWords {
  std::optional<std::vector<std::uint16_t>> bank0;
  std::optional<std::vector<std::uint16_t>> bank1;
};

// What a probe hands the front end: its blocks, and each bank's words as a
// read to keep (Export and Compare Reads work on them), bank 0 last.
struct ProbeResult {
  std::vector<ProbedBlock> blocks;
  std::vector<FinishedRead> reads;
};

// Every 1K block of the banks read, bank 0 first; a block that reads the
// same in both banks once. A row of the table with a bank names a block of
// that bank only (or one in both).
std::vector<ProbedBlock> ProbeBlocks(const ProbeWords& words, const std::vector<KnownChip>& knownChips);

// "Probe: bank 0, 0400-07FF: 1818-0154 (25), its public image", one line a
// block, then the closing line: what the socket holds, or that nothing
// answered and what to check. An empty line follows.
TextList ProbeLines(const std::vector<ProbedBlock>& blocks);

// "0400-07FF", with ", bank 1" for a block of the second bank alone.
std::string ProbedRange(const ProbedBlock& block);

}  // namespace vantrel
