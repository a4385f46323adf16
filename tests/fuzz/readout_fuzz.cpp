// Comparison data comes from files: Compare Reads takes its lines as they are.
// The input's first bytes make a read (start address, words); the rest are
// the comparison data's lines. Every word parsed must agree with a plain
// reading of the rule, and the lines must count what they say.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/text_list.h"
#include "readout/read_compare.h"
#include "readout/rom_checksum.h"
#include "readout/word_export.h"

namespace {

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
  read.displayName = "fuzz 33C";
  read.model = "33C";
  std::memcpy(&read.romStart, data, sizeof read.romStart);
  const std::size_t count = std::min<std::size_t>(data[4] | data[5] << 8, 3000);
  data += 6;
  size -= 6;
  for (std::size_t i = 0; i < count; ++i) read.words.push_back(static_cast<std::uint16_t>((i * 37 + (size ? data[i % size] : 0)) & 0x3FF));
  read.reference = vantrel::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));

  for (const std::string& line : read.reference) {
    std::uint16_t plain = 0;
    const std::optional<std::uint16_t> word = vantrel::ParseWord(line);
    const bool plainOk = PlainWord(line, plain);
    // Longer texts with leading zeros are words too; the plain reading stops at 8 digits.
    if (line.size() <= 8 && word.has_value() != plainOk) std::abort();
    if (word && (*word > 0x3FF || (plainOk && *word != plain))) std::abort();
  }

  const vantrel::TextList lines = vantrel::CompareLines(&read, read);
  if (lines.size() < 3 || !lines.front().empty() || !lines.back().empty()) std::abort();
  if (lines[1].find("identical") == std::string::npos) std::abort();
  vantrel::ChecksumLines(read);
  if (vantrel::BinBytes(read).size() != 2 * read.words.size()) std::abort();
  vantrel::IntelHexText(read);
  vantrel::ObjText(read);
  return 0;
}
