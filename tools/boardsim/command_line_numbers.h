#pragma once
// Whole numbers typed on the command line: decimal, or hexadecimal after "0x".

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::boardsim {

// The value of `text` when it is a whole number from 0 to `max`.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text, std::uint64_t max);

}  // namespace vantrel::boardsim
