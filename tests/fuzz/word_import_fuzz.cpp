// The comparison data importer on any bytes, for any definition: no crash; a
// refused file says why; an accepted one gives the words of its block, each
// at most 3FF, from a block start in the definition's bank; and those words,
// exported in each format, import back word for word, both as a read of the
// whole block and as a read of the definition from its own ROM start (inside
// its block or not), whose lines before it are filled.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "readout/word_export.h"
#include "readout/word_import.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // First two bytes: the ROM start (bit 15 the second bank, the low 13 bits
  // the address, beyond the space too; bit 14, see below); next two: the
  // word count.
  const unsigned startBits = data[0] | data[1] << 8;
  vantrel::ImportTarget target;
  target.romStart = static_cast<std::int32_t>((startBits & 0x8000 ? 0x10000 : 0) + (startBits & 0x1FFF));
  target.romSize = static_cast<std::int32_t>((data[2] | data[3] << 8) & 0x1FFF);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);

  // Bit 14 of the start: the bytes as a dump for Identify instead, which
  // gives a whole block, at a block start, of a file that holds at least its
  // words, or says why not.
  if (startBits & 0x4000) {
    vantrel::ImportRefusal refusal;
    const std::optional<vantrel::DumpWords> dump = vantrel::ImportDump(bytes, refusal);
    if (!dump) {
      Require(!refusal.reason.empty());
      return 0;
    }
    Require(dump->block.words.size() == vantrel::kBlockWords && dump->block.first % vantrel::kBlockWords == 0);
    Require(dump->fileWords >= vantrel::kBlockWords && dump->block.filled == 0);
    Require(!dump->firstGap || *dump->firstGap < vantrel::kAddressSpaceWords);
    for (const std::uint16_t word : dump->block.words) Require(word <= 0x3FF);
    return 0;
  }

  vantrel::ImportRefusal refusal;
  const std::optional<vantrel::ImportedWords> imported = vantrel::ImportWords(bytes, target, refusal);
  if (!imported) {
    Require(!refusal.reason.empty());
    return 0;
  }
  const unsigned bank = target.romStart >= vantrel::kSecondBankStart ? 1 : 0;
  const std::uint32_t address = static_cast<std::uint32_t>(target.romStart) - bank * vantrel::kSecondBankStart;
  Require(imported->bank == bank);
  Require(imported->first % vantrel::kBlockWords == 0 && imported->first <= address);
  Require(imported->first + imported->words.size() == address + static_cast<std::uint32_t>(std::max(target.romSize, 1)));
  for (const std::uint16_t word : imported->words) Require(word <= 0x3FF);

  // The block as a read of it, exported and imported again.
  vantrel::FinishedRead read;
  read.chip.iRomStart = static_cast<std::int32_t>(bank * vantrel::kSecondBankStart + imported->first);
  read.words = imported->words;
  const vantrel::ImportTarget block{read.chip.iRomStart, static_cast<std::int32_t>(read.words.size())};
  for (const vantrel::ExportFormat format : {vantrel::ExportFormat::Obj, vantrel::ExportFormat::Bin, vantrel::ExportFormat::Hex}) {
    const std::optional<vantrel::ImportedWords> again = vantrel::ImportWords(vantrel::ExportBytes(read, format), block, refusal);
    Require(again && again->words == imported->words);
  }

  const std::uint32_t inBlock = address - imported->first;
  vantrel::FinishedRead chipRead;
  chipRead.chip.iRomStart = target.romStart;
  chipRead.words.assign(imported->words.begin() + inBlock, imported->words.end());
  const vantrel::ImportTarget chip{target.romStart, static_cast<std::int32_t>(chipRead.words.size())};
  for (const vantrel::ExportFormat format : {vantrel::ExportFormat::Obj, vantrel::ExportFormat::Bin, vantrel::ExportFormat::Hex}) {
    const std::optional<vantrel::ImportedWords> again = vantrel::ImportWords(vantrel::ExportBytes(chipRead, format), chip, refusal);
    Require(again && again->first == imported->first && again->filled == inBlock &&
            std::equal(again->words.begin() + inBlock, again->words.end(), chipRead.words.begin(), chipRead.words.end()));
  }
  return 0;
}
