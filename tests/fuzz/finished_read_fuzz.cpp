// A finished read of up to 1024 words, against an earlier read of the same
// words where a flaky bit flipped now and then: the comparison lists exactly
// the words that differ (or says the reads are identical), and the exports
// hold every word.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "readout/read_compare.h"
#include "readout/word_export.h"

namespace {

constexpr std::size_t kMaxWords = 1024;

void Require(bool condition) {
  if (!condition) std::abort();
}

std::size_t CountLines(std::string_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  vantrel::FinishedRead read;
  read.displayName = "fuzz";
  read.model = "67";
  read.romStart = static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24);
  // The earlier read had the bits of `mask` flipped in every `every`-th word
  // from word `first` on, as a flaky bit does; `every` 0 flips none.
  const std::uint16_t mask = static_cast<std::uint16_t>((data[4] | data[5] << 8) & 0x3FF);
  const std::size_t every = data[6];
  const std::size_t first = data[7];
  data += 8;
  size -= 8;
  // The words, two bytes each.
  for (std::size_t at = 0; at + 1 < size && read.words.size() < kMaxWords; at += 2) {
    read.words.push_back(static_cast<std::uint16_t>((data[at] | data[at + 1] << 8) & 0x3FF));
  }
  const std::size_t count = read.words.size();
  vantrel::FinishedRead previous = read;
  std::size_t flipped = 0;
  for (std::size_t i = first; mask != 0 && every != 0 && i < count; i += every) {
    previous.words[i] ^= mask;
    ++flipped;
  }

  const vantrel::TextList lines = vantrel::CompareLines(&previous, read);
  Require(lines.size() == 3 + flipped && lines.front().empty() && lines.back().empty());
  if (flipped == 0) {
    Require(lines[1].find("identical, SHA-256 ") != std::string::npos);
  } else {
    Require(lines[1].ends_with(": " + std::to_string(flipped) + " of " + std::to_string(count) + " words differ"));
  }

  Require(vantrel::BinBytes(read).size() == 2 * count);
  const std::string hex = vantrel::IntelHexText(read);
  Require(CountLines(hex) == (2 * count + 15) / 16 + 1 && hex.ends_with(":00000001FF\n"));
  Require(CountLines(vantrel::ObjText(read)) == count + 1);
  return 0;
}
