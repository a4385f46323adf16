#pragma once
// The demo chip of a Spice model: words of our own making in blocks of 1024,
// each block ending with the word that gives the block its sound checksum
// (a 10-bit CRC from 1777 octal, bit by bit from each word's lowest bit,
// feedback 331 hex, ending at 078 hex), as the Spice ROMs carry it.

#include <cstdint>
#include <vector>

namespace vantrel::boardsim {

inline constexpr std::size_t kSpiceBlockWords = 1024;
inline constexpr std::uint16_t kSoundSpiceChecksum = 0x078;

// The checksum register after `words`, one bit at a time.
std::uint16_t SpiceChecksum(const std::vector<std::uint16_t>& words);

// `blocks` blocks of demo words, each with a sound checksum.
std::vector<std::uint16_t> DemoSpiceRom(std::size_t blocks);

}  // namespace vantrel::boardsim
