#pragma once
// Reads of our own making for the readout tests.

#include <cstdint>
#include <vector>

#include "readout/finished_read.h"
#include "readout/rom_checksum.h"

namespace vantrel::fixtures {

// `count` words of a simple generator, 10 bits each.
inline std::vector<std::uint16_t> MadeUpWords(std::size_t count, std::uint32_t seed) {
  std::vector<std::uint16_t> words;
  words.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    words.push_back(static_cast<std::uint16_t>(seed >> 22));
  }
  return words;
}

// 1024 made-up words whose last word is solved so that the block leaves 078.
inline std::vector<std::uint16_t> SoundBlock(std::uint32_t seed) {
  std::vector<std::uint16_t> block = MadeUpWords(kChecksumBlockWords - 1, seed);
  block.push_back(*SolveLastWord(block));
  return block;
}

inline FinishedRead MadeUpRead(std::vector<std::uint16_t> words, std::string_view model = "33C",
                               std::int32_t romStart = 0) {
  FinishedRead read;
  read.chip.sDisplayName = "1820-2105 " + std::string(model);
  read.chip.sFileIdent = "1820-2105-" + std::string(model);
  read.chip.sCalcModel = model;
  read.chip.iRomStart = romStart;
  read.words = std::move(words);
  read.readAt = {2026, 12, 13, 1, 2, 3, 60};
  return read;
}

}  // namespace vantrel::fixtures
