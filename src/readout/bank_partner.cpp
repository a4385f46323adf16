#include "readout/bank_partner.h"

#include "catalogue/catalogue_files.h"
#include "microcode/reference_words.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

constexpr const char* kFromLastRead = "last read";

// The block's words in the partner, from its first word's address on;
// `wordAt(i)` gives the partner's i-th word, or no value when it has none.
template <typename WordAt>
std::optional<std::vector<std::uint16_t>> BlockWords(std::uint32_t address, std::uint32_t partnerStart,
                                                     std::uint32_t partnerEnd, const WordAt& wordAt) {
  std::vector<std::uint16_t> words(kChecksumBlockWords, 0);
  for (std::uint32_t i = 0; i < kChecksumBlockWords; ++i) {
    const std::uint32_t at = address + i;
    if (at < partnerStart || at >= partnerEnd) continue;  // not the partner's: the calculator reads 0
    const std::optional<std::uint16_t> word = wordAt(at);
    if (!word) return std::nullopt;
    words[i] = *word;
  }
  return words;
}

}  // namespace

std::optional<OtherBankWords> FindBankPartner(std::string_view model, std::uint32_t address, unsigned bank,
                                              const DefinitionList& romDataList, const ReadHistory& reads,
                                              const std::string& sFilePath, const std::vector<KnownChip>& knownChips) {
  for (const DefinitionRecord& record : romDataList) {
    const std::int32_t romStart = record.romStart.Value();
    const std::int32_t romSize = record.romSize.Value();
    const unsigned recordBank = romStart >= kSecondBankStart ? 1 : 0;
    if (record.calcModel != model || recordBank == bank || romSize <= 0) continue;
    const auto start = static_cast<std::uint32_t>(romStart - (recordBank == 1 ? kSecondBankStart : 0));
    const std::uint32_t end = start + static_cast<std::uint32_t>(romSize);
    if (address < start || address >= end) continue;

    OtherBankWords partner{CalcIdModel(record, bSpace), std::nullopt, {}};
    const std::string ident = CalcIdModel(record, bHyphen);
    if (const FinishedRead* read = reads.LastOf(ident, romStart, static_cast<std::size_t>(romSize))) {
      partner.words = BlockWords(address, start, end, [&](std::uint32_t at) -> std::optional<std::uint16_t> {
        return read->words[at - start];
      });
      partner.whence = kFromLastRead;
      return partner;
    }
    // A comparison file's first line is the word at the start of the block
    // that holds the ROM start.
    TextList lines;
    const std::optional<std::string> path = ComparisonFilePath(sFilePath, record);
    if (path && LoadBinaryFile(*path, lines)) {
      const ReferenceWords reference(lines);
      const std::uint32_t firstLine = start - start % kChecksumBlockWords;
      partner.words = BlockWords(address, start, end, [&](std::uint32_t at) { return reference.Word(at - firstLine); });
      if (partner.words) partner.whence = ident + std::string(kComparisonExtension);
    }
    return partner;
  }
  const ChipBank otherBank = bank == 0 ? ChipBank::One : ChipBank::Zero;
  for (const KnownChip& chip : KnownChipsOfModel(knownChips, model)) {
    const auto start = static_cast<std::uint32_t>(chip.romStart);
    if (chip.bank != otherBank || address < start || address >= start + static_cast<std::uint32_t>(chip.words)) continue;
    const std::string otherBankNumber = std::to_string(bank ^ 1);
    return OtherBankWords{chip.part.empty() ? "the " + chip.model + " " + ChipKindText(chip.kind) + " block of bank " +
                                                  otherBankNumber
                                            : chip.part + " " + chip.model,
                          std::nullopt, {}};
  }
  return std::nullopt;
}

}  // namespace vantrel
