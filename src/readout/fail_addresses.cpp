#include "readout/fail_addresses.h"

namespace vantrel {

std::vector<std::int64_t> FailAddresses(const FinishedRead& read) {
  std::vector<std::int64_t> fails;
  const std::size_t base = static_cast<std::size_t>(static_cast<std::uint32_t>(read.romStart) % 1024);
  for (std::size_t i = 0; i < read.words.size(); ++i) {
    const std::size_t line = base + i;
    if (line >= read.reference.size()) break;
    if (!read.reference.Matches(line, read.words[i])) fails.push_back(read.romStart + static_cast<std::int64_t>(i));
  }
  return fails;
}

}  // namespace vantrel
