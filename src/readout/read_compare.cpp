/*
 * Builds the log lines of Compare Reads: the last read against the previous one word by word, and,
 * when the last read has comparison data, against that data with the differing addresses and
 * per-bit flip counts. CompareLines frames both parts with empty lines.
 */
#include "readout/read_compare.h"

#include "readout/word_text.h"

#include <array>


namespace vantrel {
namespace {

constexpr int kWordBits = 10;
// Compare Reads names this many words that differ from the comparison data,
// so many a line.
constexpr std::size_t kAddressesNamed = 32;
constexpr std::size_t kAddressesPerLine = 8;

// The ROM start is widened to 64 bits before the offset is added.
std::string Address(const FinishedRead& read, std::size_t offset) {
  return AddressText(std::int64_t{read.chip.iRomStart} + static_cast<std::int64_t>(offset));
}

void AppendReadsCompared(const FinishedRead* previous, const FinishedRead& last, TextList& lines) {
  const std::string head = "Compare last two reads of " + last.chip.sDisplayName + ": ";
  if (previous == nullptr) {
    lines.push_back(head + "only one read so far");
    return;
  }
  // The differing lines go straight under a heading that is written once
  // they are counted.
  const std::size_t heading = lines.size();
  lines.emplace_back();
  std::size_t differing = 0;
  const std::size_t count = last.words.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A shorter previous read counts its missing words as 0; words past the last read's length are
    // never compared.
    const std::uint16_t before = i < previous->words.size() ? previous->words[i] : 0;
    const std::uint16_t now = last.words[i];
    if (before == now) continue;
    ++differing;
    // Address, old word, new word and the bits of their XOR: 155 to 154 gives "bits 0".
    lines.push_back(Address(last, i) + "  " + WordText(before) + "  " + WordText(now) + "  " +
                    ChangedBitsText(static_cast<unsigned>(before ^ now)));
  }
  if (differing == 0) {
    lines[heading] = head + "identical, SHA-256 " + WordsSha256(last.words);
    return;
  }
  lines[heading] = head + std::to_string(differing) + " of " + std::to_string(count) + " words differ";
}

// Each word against its reference line, as the marks of the read itself find
// the line; a line counts by its value, in either case.
void AppendAgainstReference(const FinishedRead& read, TextList& lines) {
  std::array<std::size_t, kWordBits> oneToZero{};
  std::array<std::size_t, kWordBits> zeroToOne{};
  std::size_t differ = 0;
  TextList named;
  for (std::size_t i = 0; i < read.words.size(); ++i) {
    // The line is found by ReferenceLine from the ROM start and the offset, not taken as i.
    const std::size_t line = ReferenceLine(read.chip.iRomStart, i);
    const std::uint16_t word = read.words[i];
    if (MatchesReference(read.reference, line, word, MatchRule::kSameValue)) continue;
    const std::optional<std::uint16_t> expected = read.reference.Word(line);
    if (differ < kAddressesNamed) {
      // A new "  at" line starts at every eighth named address, so 32 names fill four lines; later
      // differences only add to "and N more".
      if (differ % kAddressesPerLine == 0) named.emplace_back("  at");
      named.back() += ' ' + Address(read, i);
    }
    ++differ;
    if (!expected) continue;  // no reference word: nothing to say about its bits
    for (int bit = 0; bit < kWordBits; ++bit) {
      const bool was = (*expected >> bit) & 1;
      const bool is = (word >> bit) & 1;
      // Counted per bit position, only for words that have a reference value: expected 0x200 read
      // as 0x000 adds one to bit 9's 1->0.
      if (was && !is) ++oneToZero[static_cast<std::size_t>(bit)];
      if (!was && is) ++zeroToOne[static_cast<std::size_t>(bit)];
    }
  }
  lines.push_back("Against the comparison data: " + std::to_string(differ) + " of " +
                  std::to_string(read.words.size()) + " words differ");
  lines.insert(lines.end(), named.begin(), named.end());
  if (differ > kAddressesNamed) lines.push_back("  and " + std::to_string(differ - kAddressesNamed) + " more");
  // Bits print from 9 down to 0, and bits that never flipped are skipped.
  for (int bit = kWordBits - 1; bit >= 0; --bit) {
    const std::size_t down = oneToZero[static_cast<std::size_t>(bit)];
    const std::size_t up = zeroToOne[static_cast<std::size_t>(bit)];
    if (down == 0 && up == 0) continue;
    lines.push_back("bit " + std::to_string(bit) + ": 1->0 " + std::to_string(down) + ", 0->1 " + std::to_string(up));
  }
}

}  // namespace

std::string ChangedBitsText(unsigned changed) {
  std::string text = "bits";
  // Bits are listed high to low over 16 positions: 0x201 gives "bits 9 0".
  for (int bit = 15; bit >= 0; --bit) {
    if (changed & (1u << bit)) text += " " + std::to_string(bit);
  }
  return text;
}

TextList CompareLines(const FinishedRead* previous, const FinishedRead& last) {
  TextList lines;
  lines.emplace_back();
  AppendReadsCompared(previous, last, lines);
  // The part against the comparison data is left out when the last read has none.
  if (!last.reference.empty()) AppendAgainstReference(last, lines);
  lines.emplace_back();
  return lines;
}

}  // namespace vantrel
