#include "readout/rom_checksum.h"

#include <array>

#include "platform/text.h"

namespace vantrel {
namespace {

constexpr std::array<std::string_view, 8> kSpiceModels = {"31E", "32E", "33E", "33C", "34C", "37E", "38E", "38C"};

// The register after one word, all 10 bits at once: a table of the register's
// low 10 bits XOR the word, since the word's bits meet the register's bits in
// the same order.
constexpr std::array<std::uint16_t, 1024> MakeStepTable() {
  std::array<std::uint16_t, 1024> table{};
  for (unsigned value = 0; value < 1024; ++value) {
    unsigned reg = value;
    for (int bit = 0; bit < 10; ++bit) {
      const bool feedback = reg & 1;
      reg >>= 1;
      if (feedback) reg ^= kChecksumFeedback;
    }
    table[value] = static_cast<std::uint16_t>(reg);
  }
  return table;
}

constexpr std::array<std::uint16_t, 1024> kStep = MakeStepTable();

}  // namespace

std::uint16_t RomChecksum(std::span<const std::uint16_t> words, std::uint16_t start) {
  std::uint16_t reg = start & 0x3FF;
  for (const std::uint16_t word : words) reg = kStep[(reg ^ word) & 0x3FF];
  return reg;
}

std::optional<std::uint16_t> SolveLastWord(std::span<const std::uint16_t> firstWords) {
  if (firstWords.size() != kChecksumBlockWords - 1) return std::nullopt;
  const std::uint16_t reg = RomChecksum(firstWords);
  // Ten steps of a 10-bit register take each input to its own result, so
  // exactly one word leads to 078.
  for (std::uint16_t word = 0; word < 1024; ++word) {
    if (kStep[reg ^ word] == kSoundBlockChecksum) return word;
  }
  return std::nullopt;
}

bool IsSpiceModel(std::string_view model) {
  for (const std::string_view spice : kSpiceModels) {
    if (model.size() != spice.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < model.size(); ++i) {
      const char c = model[i] >= 'a' && model[i] <= 'z' ? static_cast<char>(model[i] - 'a' + 'A') : model[i];
      same = same && c == spice[i];
    }
    if (same) return true;
  }
  return false;
}

TextList ChecksumLines(const FinishedRead& read) {
  TextList lines;
  if (!IsSpiceModel(read.model)) {
    lines.push_back("ROM checksums exist only on the Spice models (31E, 32E, 33E, 33C, 34C, 37E, 38E, 38C)");
  } else if (read.words.size() < kChecksumBlockWords) {
    lines.push_back("ROM checksum needs 1024 words; the last read has " + std::to_string(read.words.size()));
  } else {
    const std::span<const std::uint16_t> words(read.words);
    for (std::size_t first = 0; first + kChecksumBlockWords <= words.size(); first += kChecksumBlockWords) {
      const std::uint16_t sum = RomChecksum(words.subspan(first, kChecksumBlockWords));
      std::string line = "ROM checksum of " + read.displayName + ", words " +
                         AddressText(std::int64_t{read.romStart} + static_cast<std::int64_t>(first)) + "-" +
                         AddressText(std::int64_t{read.romStart} + static_cast<std::int64_t>(first + kChecksumBlockWords - 1)) +
                         ": " + IntToHex(sum & 0x3FFu, 3);
      line += sum == kSoundBlockChecksum ? " OK" : " FAIL (a sound Spice ROM gives 078)";
      lines.push_back(std::move(line));
    }
  }
  lines.emplace_back();
  return lines;
}

}  // namespace vantrel
