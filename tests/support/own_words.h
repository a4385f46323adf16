#pragma once
// Words of our own making for tests and benchmarks: 10-bit words from a
// linear congruential sequence, the same for the same seed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel {

inline std::vector<std::uint16_t> OwnWords(std::uint32_t seed, std::size_t count = 1024) {
  std::vector<std::uint16_t> words(count);
  for (std::uint16_t& word : words) {
    seed = seed * 1103515245u + 12345u;
    word = static_cast<std::uint16_t>((seed >> 16) & 0x3FF);
  }
  return words;
}

}  // namespace vantrel
