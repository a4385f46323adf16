#pragma once
// Read ROM three times: the verdict over the reads of one chip, and the
// majority word of every address.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/text_list.h"

namespace vantrel {

inline constexpr std::size_t kSeriesReads = 3;

using ReadSeriesWords = std::array<std::vector<std::uint16_t>, kSeriesReads>;

struct SeriesVerdict {
  std::vector<std::uint16_t> majority;  // for every address the word two reads agree on, bit by bit
  std::vector<std::int32_t> unstableOffsets;  // where the reads disagree, from the start
  TextList lines;                       // the log lines, the empty lines around them included
};

// All reads agree: "3 reads agree, SHA-256 <hex>". Otherwise every address
// whose words differ, with the three words and the bits that changed, then
// "Majority of 3 reads: <n> unstable words". The reads cover the same words
// from `romStart`; a read cut short counts its missing words as 0.
SeriesVerdict ReadsVerdict(const ReadSeriesWords& reads, std::int32_t romStart);

}  // namespace vantrel
