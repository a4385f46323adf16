#pragma once
// The verdict after "Success!": how many words the read gave and how many of
// them were marked Fail, and a warning when every word is the same, as an
// empty socket or a chip at another address reads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_list.h"

namespace vantrel {

// The addresses of this many Fail marks are named; the count covers them all.
inline constexpr std::size_t kVerdictAddresses = 8;

// The lines after "Success!" of a read of `words` from `romStart`, whose words
// at `failedOffsets` were marked Fail; `hasReference`: there was comparison
// data to mark them against.
TextList ReadVerdict(const std::vector<std::uint16_t>& words, std::int32_t romStart, bool hasReference,
                     const std::vector<std::int32_t>& failedOffsets);

// The one value every word of `words` holds; nothing when two differ or
// there are fewer than two words.
std::optional<std::uint16_t> OneValueOfAll(const std::vector<std::uint16_t>& words);

// Why a read of nothing but `value` is not offered as comparison data.
std::string NoComparisonOfferLine(std::uint16_t value);

}  // namespace vantrel
