#include "boardsim/flaky_bits.h"

#include "boardsim/command_line_numbers.h"

namespace vantrel::boardsim {

std::optional<std::string> AddFlaky(std::string_view text, std::vector<FlakyBits>& flaky) {
  const std::string usage = "--flaky takes ADDR:MASK[:EVERY], such as 0x1C10:0x41:2, not \"" + std::string(text) + "\"";
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return usage;
  const std::size_t second = text.find(':', first + 1);
  const auto address = ParseUnsigned(text.substr(0, first), 0xFFFFFF);
  const auto mask = ParseUnsigned(text.substr(first + 1, second == std::string_view::npos ? second : second - first - 1), 0x3FF);
  std::optional<std::uint64_t> every = 2;
  if (second != std::string_view::npos) every = ParseUnsigned(text.substr(second + 1), UINT32_MAX);
  if (!address) return usage + ": the address is a number up to 0xFFFFFF";
  if (!mask || *mask == 0) return usage + ": the mask is a number from 1 to 0x3FF (the 10 bits of a word)";
  if (!every || *every == 0) return usage + ": EVERY is a whole number from 1";
  flaky.push_back({static_cast<std::uint32_t>(*address), static_cast<std::uint16_t>(*mask),
                   static_cast<std::uint32_t>(*every)});
  return std::nullopt;
}

std::uint16_t FlakyWord(const std::vector<FlakyBits>& flaky, std::uint32_t address, std::uint16_t word,
                        std::uint32_t read) {
  for (const FlakyBits& bits : flaky) {
    if (bits.address == address && read % bits.every == 0) word ^= bits.mask;
  }
  return word;
}

}  // namespace vantrel::boardsim
