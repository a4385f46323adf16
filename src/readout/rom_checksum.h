#pragma once
// The checksum that the Spice models keep in every 1024-word block of their
// ROMs: a 10-bit CRC over the block's words, bit by bit from each word's
// lowest bit. The register starts at 1777 octal; each bit's feedback is the
// register's lowest bit XOR the word's bit; the register shifts right and
// takes 331 hex when the feedback is 1. A sound block leaves 078 hex.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_list.h"
#include "readout/finished_read.h"

namespace vantrel {

inline constexpr std::size_t kChecksumBlockWords = 1024;
inline constexpr std::uint16_t kChecksumStart = 01777;
inline constexpr std::uint16_t kChecksumFeedback = 0x331;
inline constexpr std::uint16_t kSoundBlockChecksum = 0x078;

// The register after `words`, starting from `start`.
std::uint16_t RomChecksum(std::span<const std::uint16_t> words, std::uint16_t start = kChecksumStart);

// The last word that makes a block of 1023 given words plus that word leave
// 078; no value when `firstWords` does not hold exactly 1023 words.
std::optional<std::uint16_t> SolveLastWord(std::span<const std::uint16_t> firstWords);

// True for the models whose ROMs carry the checksum.
bool IsSpiceModel(std::string_view model);

// A Spice calculator switches banks at every word equal to this one, in its
// self-test too.
inline constexpr std::uint16_t kBankToggleWord = 0x230;

// The checksum of one 1024-word block as the Spice self-test reads it: in
// address order from the block's own bank, switching banks after every word
// equal to 230 and taking each word from the bank then current. `otherBank`
// holds the other bank's words at the same addresses; without them the
// block is taken from its own bank alone. A span of fewer words counts the
// missing ones as 0.
std::uint16_t BlockChecksum(std::span<const std::uint16_t> ownBank,
                            std::optional<std::span<const std::uint16_t>> otherBank = std::nullopt);

// The other bank of a block, for the checksum: who holds its words, and the
// words when they are at hand.
struct OtherBankWords {
  std::string source;  // names where they come from, or which chip to read for them: "1820-2162 34C"
  std::optional<std::vector<std::uint16_t>> words;  // the block's words in the other bank
  std::string whence;  // "last read" or the comparison file's name, when there are words
  // Without words: why the partner's comparison file, which exists, gave none.
  std::string trouble;
  // With words: the other partners that have words for the block too, by name.
  std::vector<std::string> others;
};
// The other bank of the block at `address` (within bank `bank`); no value for
// a block that exists in one bank only.
using BankPartnerLookup = std::function<std::optional<OtherBankWords>(std::uint32_t address, unsigned bank)>;

// The log lines of Check ROM Checksum for a finished read, the empty line
// that ends them included. The read is checked in blocks of 1024 words from
// its start; a block shorter than that has its missing words taken as 0.
// A block with a partner in the other bank (`partners`) is checked through
// its bank toggles, or, when the other bank's words are not at hand, says
// which words it needs.
TextList ChecksumLines(const FinishedRead& read, const BankPartnerLookup& partners = {});

// The same lines, and how the blocks came out.
struct ChecksumReport {
  TextList lines;
  int sound = 0;      // blocks that leave 078
  int failed = 0;     // blocks that do not
  int unchecked = 0;  // blocks whose other bank is not at hand, or a read that has no checksum
};
ChecksumReport Checksums(const FinishedRead& read, const BankPartnerLookup& partners = {});

}  // namespace vantrel
