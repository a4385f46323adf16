// Any bytes as the known chips table: every row read is one the program can
// use (a model of the chip dialog, a part the dialog takes, a block inside
// its bank, a hash of 64 lower-case digits), the lines left out are told in
// a few short log lines, and a read is checked against the rows without
// leaving its words.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "catalogue/chip_check.h"
#include "catalogue/known_chips.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const KnownChipTable table = ReadKnownChips(text);
  // A few short lines, however damaged the input.
  Require(table.log.size() <= kKnownChipsLinesShown + 1);
  for (const std::string& line : table.log) {
    Require(line.starts_with("Known chips, line ") || line.starts_with("Known chips: "));
    Require(line.size() < 400);
  }
  for (const KnownChip& chip : table.rows) {
    Require(chip.words > 0 && chip.romStart >= 0 && chip.romStart + chip.words <= kSecondBankOffset);
    Require(chip.sha256.empty() || chip.sha256.size() == 64);
    Require(KnownChipColumns(chip).size() == kKnownChipColumns.size());
    if (chip.part.empty()) continue;
    ChipFields fields = ChipFieldsFromRecord(KnownChipDefinition(chip));
    Require(CheckData(fields, {}, -1).Passed());
  }
  // A read of a few words from an address the input picks, in either bank.
  const std::int32_t start = size >= 3 ? (data[0] | data[1] << 8 | (data[2] & 1) << 16) : 0;
  const std::vector<std::uint16_t> words(size % 0x500, 0x3FF);
  for (const PublicImageCheck& check : CheckPublicImages(table.rows, start, words)) {
    Require(check.first >= start && check.first + check.chip->words <= start + static_cast<std::int32_t>(words.size()));
  }
  KnownChipsWithWords(table.rows, words);
  return 0;
}
