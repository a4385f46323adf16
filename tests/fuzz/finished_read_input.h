#pragma once
// What the targets of a finished read share: the read of up to 1,024 words an
// input describes, and an earlier read of the same words where a flaky bit
// flipped now and then.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "readout/finished_read.h"

namespace vantrel::fuzz {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

struct TwoReads {
  FinishedRead read;
  FinishedRead previous;
  std::size_t flipped = 0;  // words of `previous` that differ from `read`
};

// Bytes 0-3: the start address; 4-5: the flipping mask; 6: every how many
// words it flips (0: none); 7: the first word flipped; then the words, two
// bytes each. False when the input is too short to say.
inline bool ReadsOf(const std::uint8_t* data, std::size_t size, TwoReads& reads) {
  constexpr std::size_t kMaxWords = 1024;
  if (size < 8) return false;
  FinishedRead& read = reads.read;
  read.chip.sDisplayName = "fuzz";
  read.chip.sCalcModel = "67";
  read.chip.iRomStart = static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24);
  const std::uint16_t mask = static_cast<std::uint16_t>((data[4] | data[5] << 8) & 0x3FF);
  const std::size_t every = data[6];
  const std::size_t first = data[7];
  data += 8;
  size -= 8;
  read.words.reserve(std::min(size / 2, kMaxWords));
  for (std::size_t at = 0; at + 1 < size && read.words.size() < kMaxWords; at += 2) {
    read.words.push_back(static_cast<std::uint16_t>((data[at] | data[at + 1] << 8) & 0x3FF));
  }
  reads.previous = read;
  for (std::size_t i = first; mask != 0 && every != 0 && i < read.words.size(); i += every) {
    reads.previous.words[i] ^= mask;
    ++reads.flipped;
  }
  return true;
}

}  // namespace vantrel::fuzz
