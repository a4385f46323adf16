/*
 * Parses --flaky specifications into FlakyBits entries and applies them when a ROM word is read,
 * flipping the masked bits on every EVERY-th read.
 */
#include "boardsim/flaky_bits.h"

#include "boardsim/command_line_numbers.h"

namespace vantrel::boardsim {
namespace {

// Hexadecimal, as the program shows addresses and words; "0x" may lead.
std::optional<std::uint64_t> ParseHex(std::string_view text, std::uint64_t max) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty() || text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
  // Prefixing "0x" forces base 16 in ParseUnsigned, so "10" reads as 16; a second x inside the
  // text was already rejected above.
  return ParseUnsigned("0x" + std::string(text), max);
}

}  // namespace

std::optional<std::string> AddFlaky(std::string_view text, std::vector<FlakyBits>& flaky) {
  const std::string usage = "--flaky takes ADDR:MASK[:EVERY], such as 1C10:41:2, not \"" + std::string(text) + "\"";
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return usage;
  const std::size_t second = text.find(':', first + 1);
  const auto address = ParseHex(text.substr(0, first), 0x1FFFF);
  const auto mask = ParseHex(text.substr(first + 1, second == std::string_view::npos ? second : second - first - 1), 0x3FF);
  // EVERY defaults to 2 when only ADDR:MASK is given; unlike ADDR and MASK, it is parsed as
  // decimal.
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
    // Flips by XOR, so with mask 0x41 and every 2, the word 0x100 reads 0x100 on read 1 and 0x141
    // on read 2; two matching entries with the same mask cancel on the reads they share.
    if (bits.address == address && read % bits.every == 0) word ^= bits.mask;
  }
  return word;
}

}  // namespace vantrel::boardsim
