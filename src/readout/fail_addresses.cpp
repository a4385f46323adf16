#include "readout/fail_addresses.h"

namespace vantrel {

std::vector<std::int64_t> FailAddresses(const FinishedRead& read) {
  std::vector<std::int64_t> fails;
  for (std::size_t i = 0; i < read.words.size(); ++i) {
    const std::size_t line = ReferenceLine(read.chip.iRomStart, i);
    if (line >= read.reference.size()) break;
    if (!MatchesReference(read.reference, line, read.words[i], MatchRule::kAsWritten)) {
      fails.push_back(read.chip.iRomStart + static_cast<std::int64_t>(i));
    }
  }
  return fails;
}

}  // namespace vantrel
