#pragma once
// Unstable bits, as old contacts and weak cells give them: chosen bits of a
// chosen word come out flipped on every n-th ROM read, so that reading a chip
// twice finds them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::boardsim {

struct FlakyBits {
  std::uint32_t address = 0;  // ROM address of the word, as the program shows it
  std::uint16_t mask = 0;     // the bits that flip, within the 10 bits of a word
  std::uint32_t every = 2;    // on reads every, 2 x every, ... counted from 1

  bool operator==(const FlakyBits&) const = default;
};

// Adds "ADDR:MASK[:EVERY]" to `flaky`: ADDR and MASK hexadecimal like the
// program's addresses and words, EVERY decimal. On bad input returns the
// message to show.
std::optional<std::string> AddFlaky(std::string_view text, std::vector<FlakyBits>& flaky);

// The word at `address` as read number `read` (from 1) gives it.
std::uint16_t FlakyWord(const std::vector<FlakyBits>& flaky, std::uint32_t address, std::uint16_t word,
                        std::uint32_t read);

}  // namespace vantrel::boardsim
