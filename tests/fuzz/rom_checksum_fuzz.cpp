// Check ROM Checksum on a read of up to two blocks of any words, for any model
// name: a Spice model gets one line per block (a short last one padded with
// zeros), any other model or an empty read one line that says why not. A
// block whose last word was chosen to make it sound checks OK; a block with
// one bit flipped from a sound one fails. A block whose other bank holds the
// same words checks as the block alone, whatever its bank toggles.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <optional>
#include <string_view>
#include <vector>

#include "readout/rom_checksum.h"

namespace {

constexpr std::size_t kMaxWords = 2 * vantrel::kChecksumBlockWords;

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // First byte: the model name's length (up to 7 bytes that follow); second:
  // bit 0 makes each block sound, bit 1 then flips one bit of its first word,
  // bit 2 gives every block an other bank of the same words.
  const std::size_t nameSize = std::min<std::size_t>(data[0] & 7, size - 2);
  const bool makeSound = data[1] & 1;
  const bool flipOne = data[1] & 2;
  const bool sameOtherBank = data[1] & 4;
  vantrel::FinishedRead read;
  read.chip.sDisplayName = "fuzz";
  read.chip.sCalcModel.assign(reinterpret_cast<const char*>(data) + 2, nameSize);
  data += 2 + nameSize;
  size -= 2 + nameSize;
  for (std::size_t at = 0; at + 1 < size && read.words.size() < kMaxWords; at += 2) {
    read.words.push_back(static_cast<std::uint16_t>((data[at] | data[at + 1] << 8) & 0x3FF));
  }
  const std::size_t wholeBlocks = read.words.size() / vantrel::kChecksumBlockWords;
  const std::size_t blocks = (read.words.size() + vantrel::kChecksumBlockWords - 1) / vantrel::kChecksumBlockWords;
  for (std::size_t block = 0; makeSound && block < wholeBlocks; ++block) {
    const std::span<std::uint16_t> words(read.words.data() + block * vantrel::kChecksumBlockWords,
                                         vantrel::kChecksumBlockWords);
    const auto last = vantrel::SolveLastWord(words.first(vantrel::kChecksumBlockWords - 1));
    Require(last.has_value() && *last <= 0x3FF);
    words.back() = *last;
    Require(vantrel::RomChecksum(words) == vantrel::kSoundBlockChecksum);
    if (flipOne) words.front() ^= 1;
  }

  const vantrel::BankPartnerLookup sameWords = [&](std::uint32_t address, unsigned) {
    const std::size_t first = address;  // the read starts at 0
    const std::size_t count = std::min(vantrel::kChecksumBlockWords, read.words.size() - first);
    return std::optional<vantrel::OtherBankWords>(
        {"itself", std::vector<std::uint16_t>(read.words.begin() + static_cast<std::ptrdiff_t>(first),
                                              read.words.begin() + static_cast<std::ptrdiff_t>(first + count)),
         "fuzz", {}, {}});
  };
  const vantrel::TextList lines = vantrel::ChecksumLines(read, sameOtherBank ? sameWords : vantrel::BankPartnerLookup());
  Require(!lines.empty() && lines.back().empty());
  if (!vantrel::IsSpiceModel(read.chip.sCalcModel) || blocks == 0) {
    Require(lines.size() == 2);
    return 0;
  }
  Require(lines.size() == blocks + 1);
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::string_view line = lines[block];
    const std::span<const std::uint16_t> words = std::span<const std::uint16_t>(read.words).subspan(
        block * vantrel::kChecksumBlockWords,
        std::min(vantrel::kChecksumBlockWords, read.words.size() - block * vantrel::kChecksumBlockWords));
    std::vector<std::uint16_t> padded(words.begin(), words.end());
    padded.resize(vantrel::kChecksumBlockWords, 0);
    const std::uint16_t sum = vantrel::RomChecksum(padded);
    Require(vantrel::BlockChecksum(words) == sum);
    Require(vantrel::BlockChecksum(words, words) == sum);
    Require(line.ends_with(sum == vantrel::kSoundBlockChecksum ? " OK" : " FAIL (a sound Spice ROM gives 078)"));
    if (makeSound && block < wholeBlocks) Require(line.ends_with(flipOne ? " FAIL (a sound Spice ROM gives 078)" : ": 078 OK"));
  }
  return 0;
}
