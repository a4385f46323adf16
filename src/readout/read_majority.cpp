/*
 * Compares three reads word by word. Each address gets the bitwise majority word; where any read
 * differs, its offset is recorded, and the three words and the changed bits become a log line. A
 * closing summary line follows, and the lines sit between two empty lines.
 */
#include "readout/read_majority.h"

#include <algorithm>
#include <string>

#include "readout/finished_read.h"
#include "readout/read_compare.h"
#include "readout/word_text.h"

namespace vantrel {

SeriesVerdict ReadsVerdict(const ReadSeriesWords& reads, std::int32_t romStart) {
  std::size_t count = 0;
  for (const std::vector<std::uint16_t>& read : reads) count = std::max(count, read.size());
  const auto wordOf = [&](std::size_t read, std::size_t i) -> std::uint16_t {
    return i < reads[read].size() ? reads[read][i] : 0;
  };

  SeriesVerdict verdict;
  verdict.majority.reserve(count);
  verdict.lines.emplace_back();
  std::size_t unstable = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t a = wordOf(0, i), b = wordOf(1, i), c = wordOf(2, i);
    // Bit by bit: where two reads agree on a word, that word.
    verdict.majority.push_back(static_cast<std::uint16_t>((a & b) | (a & c) | (b & c)));
    // changed sets every bit where b or c differs from a: with a=0x230, b=0x230 and c=0x231 the
    // majority is 0x230 and changed is 1, logged as bit 0.
    const unsigned changed = static_cast<unsigned>((a ^ b) | (a ^ c));
    if (changed == 0) continue;
    ++unstable;
    verdict.unstableOffsets.push_back(static_cast<std::int32_t>(i));
    const std::string line = AddressText(std::int64_t{romStart} + static_cast<std::int64_t>(i)) + "  " + WordText(a) +
                       "  " + WordText(b) + "  " + WordText(c) + "  " + ChangedBitsText(changed);
    verdict.lines.push_back(line);
  }
  const std::string reads3 = std::to_string(kSeriesReads);
  if (unstable == 0) {
    // With no unstable word the majority equals every read, so its hash is the hash of each read.
    verdict.lines.push_back(reads3 + " reads agree, SHA-256 " + WordsSha256(verdict.majority));
  } else {
    verdict.lines.push_back("Majority of " + reads3 + " reads: " + std::to_string(unstable) +
                            (unstable == 1 ? " unstable word" : " unstable words"));
  }
  verdict.lines.emplace_back();
  return verdict;
}

}  // namespace vantrel
