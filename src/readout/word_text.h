#pragma once
// How a read shows its addresses and words, in the log, the exports and the
// comparisons.

#include <cstdint>
#include <string>

namespace vantrel {

// An address as the read shows it: at least 4 upper-case hexadecimal digits.
std::string AddressText(std::int64_t address);
// A word as the read shows it: 3 upper-case hexadecimal digits.
std::string WordText(std::uint16_t word);

}  // namespace vantrel
