#include "readout/bank_partner.h"

#include <algorithm>

#include "catalogue/catalogue_files.h"
#include "microcode/reference_words.h"
#include "readout/word_text.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

constexpr const char* kFromLastRead = "last read";

// The block's words in the partner, from its first word's address on;
// `wordAt(i)` gives the partner's i-th word, or no value when it has none,
// and `missing` is then that address.
template <typename WordAt>
std::optional<std::vector<std::uint16_t>> BlockWords(std::uint32_t address, std::uint32_t partnerStart,
                                                     std::uint32_t partnerEnd, const WordAt& wordAt,
                                                     std::uint32_t& missing) {
  std::vector<std::uint16_t> words(kChecksumBlockWords, 0);
  for (std::uint32_t i = 0; i < kChecksumBlockWords; ++i) {
    const std::uint32_t at = address + i;
    if (at < partnerStart || at >= partnerEnd) continue;  // not the partner's: the calculator reads 0
    const std::optional<std::uint16_t> word = wordAt(at);
    if (!word) {
      missing = at;
      return std::nullopt;
    }
    words[i] = *word;
  }
  return words;
}

// One definition whose words lie at the block's address in the other bank,
// and its words there: from its last read, or else from its comparison file.
struct Candidate {
  OtherBankWords words;
  bool fromLastRead = false;
};

Candidate CandidateOf(const DefinitionRecord& record, std::uint32_t start, std::uint32_t end, std::uint32_t address,
                      const ReadHistory& reads, const std::string& sFilePath) {
  const std::int32_t romStart = record.romStart.Value();
  const std::int32_t romSize = record.romSize.Value();
  Candidate candidate{{CalcIdModel(record, bSpace), std::nullopt, {}, {}, {}}, false};
  OtherBankWords& partner = candidate.words;
  const std::string ident = CalcIdModel(record, bHyphen);
  std::uint32_t missing = 0;
  if (const FinishedRead* read = reads.LastOf(ident, romStart, static_cast<std::size_t>(romSize))) {
    partner.words = BlockWords(address, start, end, [&](std::uint32_t at) -> std::optional<std::uint16_t> {
      return read->words[at - start];
    }, missing);
    partner.whence = kFromLastRead;
    candidate.fromLastRead = true;
    return candidate;
  }
  // A comparison file's first line is the word at the start of the block
  // that holds the ROM start.
  const std::optional<std::string> path = ComparisonFilePath(sFilePath, record);
  if (!path || !FileExists(*path)) return candidate;
  const std::string fileName = ident + std::string(kComparisonExtension);
  TextList lines;
  if (!LoadBinaryFile(*path, lines)) {
    partner.trouble = fileName + " could not be read: it is damaged or no comparison file";
    return candidate;
  }
  const ReferenceWords reference(lines);
  const std::uint32_t firstLine = start - start % kChecksumBlockWords;
  partner.words =
      BlockWords(address, start, end, [&](std::uint32_t at) { return reference.Word(at - firstLine); }, missing);
  if (partner.words) {
    partner.whence = fileName;
  } else {
    partner.trouble = fileName + " holds no word for " + AddressText(missing) + ", its line " +
                      std::to_string(missing - firstLine + 1);
  }
  return candidate;
}

}  // namespace

std::optional<OtherBankWords> FindBankPartner(std::string_view model, std::uint32_t address, unsigned bank,
                                              const DefinitionList& romDataList, const ReadHistory& reads,
                                              const std::string& sFilePath, const std::vector<KnownChip>& knownChips) {
  std::vector<Candidate> candidates;
  for (const DefinitionRecord& record : romDataList) {
    const std::int32_t romStart = record.romStart.Value();
    const std::int32_t romSize = record.romSize.Value();
    const unsigned recordBank = romStart >= kSecondBankStart ? 1 : 0;
    if (record.calcModel != model || recordBank == bank || romSize <= 0) continue;
    const auto start = static_cast<std::uint32_t>(romStart - (recordBank == 1 ? kSecondBankStart : 0));
    const std::uint32_t end = start + static_cast<std::uint32_t>(romSize);
    if (address < start || address >= end) continue;
    candidates.push_back(CandidateOf(record, start, end, address, reads, sFilePath));
  }
  if (!candidates.empty()) {
    // The one with words wins, a last read before a comparison file; the
    // others with words are named beside it. Without words, one whose
    // comparison file is there but gave none is named with the reason.
    const auto rank = [](const Candidate& c) {
      if (c.words.words) return c.fromLastRead ? 0 : 1;
      return c.words.trouble.empty() ? 3 : 2;
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&rank](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });
    OtherBankWords chosen = std::move(candidates.front().words);
    if (chosen.words) {
      for (std::size_t i = 1; i < candidates.size() && candidates[i].words.words; ++i) {
        chosen.others.push_back(candidates[i].words.source);
      }
    }
    return chosen;
  }
  const ChipBank otherBank = bank == 0 ? ChipBank::One : ChipBank::Zero;
  for (const KnownChip& chip : KnownChipsOfModel(knownChips, model)) {
    const auto start = static_cast<std::uint32_t>(chip.romStart);
    if (chip.bank != otherBank || address < start || address >= start + static_cast<std::uint32_t>(chip.words)) continue;
    const std::string otherBankNumber = std::to_string(bank ^ 1);
    return OtherBankWords{chip.part.empty() ? "the " + chip.model + " " + ChipKindText(chip.kind) + " block of bank " +
                                                  otherBankNumber
                                            : chip.part + " " + chip.model,
                          std::nullopt, {}, {}, {}};
  }
  return std::nullopt;
}

}  // namespace vantrel
