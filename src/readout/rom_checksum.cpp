/*
 * Computes the Spice ROM checksum with a 1024-entry step table built at compile time; each lookup
 * advances the 10-bit register over one whole word. RomChecksum and BlockChecksum run the register
 * over words, and SolveLastWord searches for the word that brings a block to 078. Checksums splits
 * a read into 1024-word blocks, asks the bank partner lookup for each block's other bank, and
 * counts sound, failed and unchecked blocks while building the log lines.
 */
#include "readout/rom_checksum.h"

#include <algorithm>
#include <array>

#include "platform/number_text.h"
#include "readout/word_text.h"

namespace vantrel {
namespace {

// IsSpiceModel compares against these eight names, upper-casing the given model first.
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
      // Shift right and XOR 0x331 when the low bit was set; the word's bits are already folded
      // into reg by the caller's XOR before these ten steps.
      if (feedback) reg ^= kChecksumFeedback;
    }
    table[value] = static_cast<std::uint16_t>(reg);
  }
  return table;
}

constexpr std::array<std::uint16_t, 1024> kStep = MakeStepTable();

}  // namespace

std::uint16_t RomChecksum(std::span<const std::uint16_t> words, std::uint16_t start) {
  // Only the low 10 bits of start and of each word reach the register; 01777 is 0x3FF, the
  // all-ones start.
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
    // reg and word are both below 1024, so their XOR is a valid index without a mask.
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

std::uint16_t BlockChecksum(std::span<const std::uint16_t> ownBank, std::optional<std::span<const std::uint16_t>> otherBank) {
  // Without an other bank, both entries are the own bank and toggles are not followed, so the
  // block is read straight through.
  const std::array<std::span<const std::uint16_t>, 2> banks = {ownBank, otherBank.value_or(ownBank)};
  std::size_t bank = 0;
  std::uint16_t reg = kChecksumStart;
  for (std::size_t i = 0; i < kChecksumBlockWords; ++i) {
    const std::uint16_t word = i < banks[bank].size() ? banks[bank][i] : 0;
    reg = kStep[(reg ^ word) & 0x3FF];
    // The toggle word itself is taken from the bank current before it; the switch applies from the
    // next address on.
    if (otherBank && word == kBankToggleWord) bank ^= 1;
  }
  return reg;
}

TextList ChecksumLines(const FinishedRead& read, const BankPartnerLookup& partners) {
  return Checksums(read, partners).lines;
}

ChecksumReport Checksums(const FinishedRead& read, const BankPartnerLookup& partners) {
  ChecksumReport report;
  TextList& lines = report.lines;
  if (!IsSpiceModel(read.chip.sCalcModel)) {
    lines.push_back("ROM checksums exist only on the Spice models (31E, 32E, 33E, 33C, 34C, 37E, 38E, 38C)");
  } else if (read.words.empty()) {
    lines.push_back("ROM checksum: the last read holds no words");
  }
  // Either message ends the report with one unchecked block and no checksum lines.
  if (!lines.empty()) {
    lines.emplace_back();
    report.unchecked = 1;
    return report;
  }
  const bool secondBank = read.chip.iRomStart >= kSecondBankStart;
  const std::span<const std::uint16_t> words(read.words);
  for (std::size_t first = 0; first < words.size(); first += kChecksumBlockWords) {
    const std::span<const std::uint16_t> block = words.subspan(first, std::min(kChecksumBlockWords, words.size() - first));
    const std::int64_t address = std::int64_t{read.chip.iRomStart} + static_cast<std::int64_t>(first);
    std::string range = AddressText(address) + "-" + AddressText(address + static_cast<std::int64_t>(block.size()) - 1);
    // A 1500-word read from 0000 gives 0000-03FF and then 0400-05DB, with 05DC-07FF taken as 0;
    // BlockChecksum supplies those zeros.
    if (block.size() < kChecksumBlockWords) {
      range += " (" + AddressText(address + static_cast<std::int64_t>(block.size())) + "-" +
               AddressText(address + static_cast<std::int64_t>(kChecksumBlockWords) - 1) + " taken as 0)";
    }
    std::optional<OtherBankWords> partner;
    // The lookup gets the block's address cut to 16 bits and the bank implied by the read's start;
    // without a lookup, or when it returns no value, the block is checked alone.
    if (partners) partner = partners(static_cast<std::uint32_t>(address & 0xFFFF), secondBank ? 1 : 0);
    // A partner without words counts the block as unchecked and prints no checksum for it.
    if (partner && !partner->words) {
      lines.push_back(range + " is bank-switched: its check needs the words of the other bank; read " + partner->source +
                      " or import its comparison data" + (partner->trouble.empty() ? "" : " (" + partner->trouble + ")"));
      ++report.unchecked;
      continue;
    }
    std::string line = "ROM checksum of " + read.chip.sDisplayName + ", words " + range;
    std::uint16_t sum = 0;
    if (partner) {
      sum = BlockChecksum(block, std::span<const std::uint16_t>(*partner->words));
      line += ", through the bank toggles with " + partner->source + " (" + partner->whence + ")";
      for (const std::string& other : partner->others) line += "; " + other + " has words for it too";
    } else {
      sum = BlockChecksum(block);
    }
    line += ": " + IntToHex(sum & 0x3FFu, 3);
    line += sum == kSoundBlockChecksum ? " OK" : " FAIL (a sound Spice ROM gives 078)";
    ++(sum == kSoundBlockChecksum ? report.sound : report.failed);
    lines.push_back(std::move(line));
  }
  lines.emplace_back();
  return report;
}

}  // namespace vantrel
