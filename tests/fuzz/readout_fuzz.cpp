// Comparison data comes from files: Compare Reads takes its lines as they are.
// The input's first bytes make a read (start address, up to 1024 words); the
// rest are the comparison data's lines. Every word parsed must agree with a
// plain reading of the rule, and the comparison must count the words that
// differ from the data as the data's lines say.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text_list.h"
#include "readout/read_compare.h"

namespace {

// A read is at most 1024 words; its words sit on lines (start mod 1024) + i.
constexpr std::size_t kMaxWords = 1024;
constexpr std::size_t kMaxLines = 2 * kMaxWords;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool PlainWord(std::string_view text, std::uint16_t& word) {
  if (text.empty() || text.size() > 8) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (value > 0x3FF) return false;
  word = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  vantrel::FinishedRead read;
  read.chip.sDisplayName = "fuzz 33C";
  read.chip.sCalcModel = "33C";
  std::memcpy(&read.chip.iRomStart, data, sizeof read.chip.iRomStart);
  const std::size_t count = (data[4] | data[5] << 8) % (kMaxWords + 1);
  data += 6;
  size -= 6;
  for (std::size_t i = 0; i < count; ++i) read.words.push_back(static_cast<std::uint16_t>((i * 37 + (size ? data[i % size] : 0)) & 0x3FF));
  vantrel::TextList reference = vantrel::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
  if (reference.size() > kMaxLines) reference.resize(kMaxLines);
  read.reference = vantrel::ReferenceWords(reference);

  for (const std::string& line : reference) {
    std::uint16_t plain = 0;
    const std::optional<std::uint16_t> word = vantrel::ParseWord(line);
    const bool plainOk = PlainWord(line, plain);
    // Longer texts with leading zeros are words too; the plain reading stops at 8 digits.
    if (line.size() <= 8) Require(word.has_value() == plainOk);
    if (word) Require(*word <= 0x3FF && (!plainOk || *word == plain));
  }

  // A word differs when its line is missing, is no word, or holds another word.
  const std::size_t base = static_cast<std::uint32_t>(read.chip.iRomStart) % 1024;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t line = base + i;
    differ += !(line < reference.size() && vantrel::ParseWord(reference[line]) == read.words[i]);
  }

  const vantrel::TextList lines = vantrel::CompareLines(nullptr, read);
  Require(lines.size() >= 3 && lines.front().empty() && lines.back().empty());
  Require(lines[1].ends_with("only one read so far"));
  if (read.reference.empty()) {
    Require(lines.size() == 3);
  } else {
    Require(lines[2] == "Against the comparison data: " + std::to_string(differ) + " of " + std::to_string(count) +
                            " words differ");
    // Up to 32 addresses, eight a line, and how many more; a line for each bit that changed.
    Require(lines.size() <= 4 + 4 + 1 + 10);
  }
  return 0;
}
