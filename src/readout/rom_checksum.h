#pragma once
// The checksum that the Spice models keep in every 1024-word block of their
// ROMs: a 10-bit CRC over the block's words, bit by bit from each word's
// lowest bit. The register starts at 1777 octal; each bit's feedback is the
// register's lowest bit XOR the word's bit; the register shifts right and
// takes 331 hex when the feedback is 1. A sound block leaves 078 hex.

#include <cstdint>
#include <span>
#include <string_view>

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

// The log lines of Check ROM Checksum for a finished read, the empty line
// that ends them included.
TextList ChecksumLines(const FinishedRead& read);

}  // namespace vantrel
