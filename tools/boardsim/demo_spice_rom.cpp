#include "boardsim/demo_spice_rom.h"

namespace vantrel::boardsim {
namespace {

std::uint16_t Step(std::uint16_t reg, std::uint16_t word) {
  for (int bit = 0; bit < 10; ++bit) {
    const unsigned feedback = (reg & 1u) ^ ((word >> bit) & 1u);
    reg = static_cast<std::uint16_t>(reg >> 1);
    if (feedback) reg ^= 0x331;
  }
  return reg;
}

}  // namespace

std::uint16_t SpiceChecksum(const std::vector<std::uint16_t>& words) {
  std::uint16_t reg = 01777;
  for (const std::uint16_t word : words) reg = Step(reg, word);
  return reg;
}

std::vector<std::uint16_t> DemoSpiceRom(std::size_t blocks) {
  std::vector<std::uint16_t> words;
  words.reserve(blocks * kSpiceBlockWords);
  std::uint32_t seed = 0x5A1CE;
  for (std::size_t block = 0; block < blocks; ++block) {
    std::uint16_t reg = 01777;
    for (std::size_t i = 0; i + 1 < kSpiceBlockWords; ++i) {
      seed = seed * 1103515245u + 12345u;
      const auto word = static_cast<std::uint16_t>((seed >> 16) & 0x3FF);
      words.push_back(word);
      reg = Step(reg, word);
    }
    // Ten steps of the register take each last word to its own end value,
    // so exactly one of the 1024 words closes the block.
    std::uint16_t last = 0;
    while (Step(reg, last) != kSoundSpiceChecksum) ++last;
    words.push_back(last);
  }
  return words;
}

}  // namespace vantrel::boardsim
