#pragma once
// The verdict after "Success!": how many words the read gave and how many of
// them were marked Fail, and a warning when every word is the same, as an
// empty socket or a chip at another address reads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_list.h"
#include "readout/read_judgement.h"

namespace vantrel {

inline constexpr const char* kCreateComparisonQuestion =
    "Would you like to create a comparison data file for this device?";

// The offer to keep a read's words as the chip's comparison data.
struct ComparisonOffer {
  std::string question;
  bool defaultNo = false;  // the words are suspect: No is the default answer
};

// After a read without comparison data: the plain question, or, when the
// words differ from a public image the read covers or three reads disagreed,
// the question with the warning before it and No as its default.
ComparisonOffer ComparisonFileOffer(const ReadJudgement& verdict);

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
