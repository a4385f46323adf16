/*
 * Loads a file of words as the selected definition's comparison data, judges them against the
 * public images of the known chips, and writes them. ReadImport reads the file through FileBytes
 * and ImportWords, which may refuse it. It then collects the doubts and, when there are any, the
 * question to ask before writing. WriteImport writes the comparison file through Microcode and
 * logs the range written, any filled lines and the public image results. ImportDoubts and
 * ImportedAgainstPublicImages both count only the words the file gives, skipping the lines filled
 * before the ROM start.
 */
#include "readout/comparison_import.h"

#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "catalogue/catalogue_files.h"
#include "platform/atomic_file.h"
#include "readout/finished_read.h"
#include "readout/word_text.h"

namespace vantrel {
namespace {

// Each label is followed by its patterns, all separated by "|"; the first entry takes every import
// format at once.
constexpr const char* kImportTypes =
    "Comparison data|*.obj;*.bin;*.hex;*.txt|Simulator object files|*.obj|Binary, two bytes a word|*.bin|"
    "Intel HEX|*.hex|Text, one hex word a line|*.txt|All files|*.*";

// The file's bytes, or why there are none: the reader refuses the same
// files, this only names the reason.
std::optional<std::string> FileBytes(const std::string& path, ImportRefusal& refusal) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  std::string bytes;
  // When status itself fails, the file is not called irregular; the size and read checks below
  // decide instead.
  if (!error && !std::filesystem::is_regular_file(status)) {
    refusal = {0, "not a plain file"};
  } else if (const auto size = std::filesystem::file_size(path, error); !error && size > kMaxDataFileBytes) {
    refusal = {0, "larger than 64 MB"};
  } else if (!ReadWholeFile(path, bytes)) {
    refusal = {0, "cannot be read"};
  } else {
    return bytes;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImportedWords> ImportFile(const std::string& path, const ImportTarget& target, ImportRefusal& refusal) {
  const std::optional<std::string> bytes = FileBytes(path, refusal);
  if (!bytes) return std::nullopt;
  // ImportWords parses the bytes against the target's ROM start and size, and fills refusal when
  // it rejects them.
  return ImportWords(*bytes, target, refusal);
}

std::optional<DumpWords> ImportDumpFile(const std::string& path, ImportRefusal& refusal) {
  const std::optional<std::string> bytes = FileBytes(path, refusal);
  if (!bytes) return std::nullopt;
  return ImportDump(*bytes, refusal);
}

OpenDialogSettings ImportDialog(const std::string& programFolder) {
  // The dialog opens in the program folder with "*.obj" as its name pattern and no default
  // extension.
  return {programFolder + "*.obj", "", kImportTypes, true, true};
}

TextList ImportedAgainstPublicImages(const std::vector<KnownChip>& knownChips, std::string_view model,
                                     const ImportedWords& imported) {
  // Only the words the file gives: not the lines filled before the ROM start.
  const std::int32_t first =
      static_cast<std::int32_t>(imported.first + imported.filled) + (imported.bank == 1 ? kSecondBankStart : 0);
  // The first given word's address is first + filled, plus kSecondBankStart in bank 1, and the
  // span skips the same filled lines. For example, first 0x400 with filled 3 in bank 0 gives
  // 0x403.
  const std::span<const std::uint16_t> given = std::span(imported.words).subspan(imported.filled);
  // Only the known chips of this model are checked, unlike ImportDoubts, which passes every row.
  const std::vector<KnownChip> rows = KnownChipsOfModel(knownChips, model);
  TextList lines;
  // Each check is a public image lying within the given words, together with whether they hold it.
  for (const PublicImageCheck& check : CheckPublicImages(rows, first, given)) {
    const std::string range = AddressText(check.first) + "-" + AddressText(check.first + check.chip->words - 1);
    lines.push_back("Public image: the imported words " + range + (check.matches ? " are those of " : " differ from ") +
                    KnownChipName(*check.chip));
  }
  if (lines.empty()) {
    // With no image in range, one line says so, covering the given words: from first to first plus
    // their count minus one.
    const std::int32_t last = first + static_cast<std::int32_t>(given.size()) - 1;
    lines.push_back("Public image: no public image of the " + std::string(model) + " is known within " +
                    AddressText(first) + "-" + AddressText(last));
  }
  return lines;
}

std::optional<ImportCandidate> ReadImport(const std::string& path, std::string_view shownName,
                                          const DefinitionRecord& record, const std::vector<KnownChip>& knownChips,
                                          Effects& out) {
  ImportRefusal refusal;
  // The target is the definition's own ROM start and size, so the file's words are placed at the
  // definition's addresses.
  std::optional<ImportedWords> imported = ImportFile(path, {record.romStart.Value(), record.romSize.Value()}, refusal);
  if (!imported) {
    // The refusal is described with the shown name, and the empty line sets the outcome apart in
    // the log.
    out.Line("ERROR: Nothing imported: " + DescribeHexRefusal(shownName, refusal));
    out.Line("");
    return std::nullopt;
  }
  std::string doubts = ImportDoubts(knownChips, record, *imported);
  ImportCandidate candidate{std::move(*imported), std::move(doubts), std::nullopt};
  // Each doubt ends in CR, so the question reads as the doubt lines followed by the ask.
  if (!candidate.doubts.empty()) {
    candidate.question =
        candidate.doubts + "\rImport them as the comparison data of " + CalcIdModel(record, bSpace) + " all the same?";
  }
  return candidate;
}

std::string ImportDoubts(const std::vector<KnownChip>& knownChips, const DefinitionRecord& record,
                         const ImportedWords& imported) {
  // Only the words the file gives: not the lines filled before the ROM start.
  const std::int32_t first =
      static_cast<std::int32_t>(imported.first + imported.filled) + (imported.bank == 1 ? kSecondBankStart : 0);
  const std::span<const std::uint16_t> given = std::span(imported.words).subspan(imported.filled);
  std::string doubts;
  bool ownMatches = false;
  std::string others;
  for (const PublicImageCheck& check : CheckPublicImages(knownChips, first, given)) {
    const KnownChip& chip = *check.chip;
    // A row is the definition's own only when its part equals the record id and its model equals
    // the record model.
    const bool own = chip.part == record.id && chip.model == record.calcModel;
    if (own && check.matches) ownMatches = true;
    if (own && !check.matches) {
      doubts += "The imported words " + AddressText(check.first) + "-" + AddressText(check.first + chip.words - 1) +
                " differ from the public image of " + KnownChipName(chip) + ".\r";
    }
    // A match with another named part is collected; rows without a part name are passed over here.
    if (!own && check.matches && !chip.part.empty()) {
      others += (others.empty() ? "" : ", ") + KnownChipName(chip);
    }
  }
  // Matches with other parts become a doubt only when the words do not also match the definition's
  // own image. A file matching both its own part and another one raises no doubt from this.
  if (!ownMatches && !others.empty()) doubts += "The imported words are the public image of " + others + ".\r";
  return doubts;
}

bool WriteImport(const ImportedWords& imported, std::string_view shownName, const DefinitionRecord& record,
                 Microcode& microcode, Effects& out, const std::vector<KnownChip>& knownChips) {
  const std::string ident = CalcIdModel(record, bHyphen);
  // A failed write returns false at once, with nothing more logged here.
  if (!microcode.CreateComparisonFile(out, ident, imported.words)) return false;
  // given is the first address the file supplied, within the bank. For example, first 0x400,
  // filled 3 and 1024 words give last 0x7FF and a count of 1021 words, 0x403-0x7FF.
  const std::uint32_t given = imported.first + imported.filled;
  const std::uint32_t last = imported.first + static_cast<std::uint32_t>(imported.words.size()) - 1;
  out.Line("Imported " + std::to_string(last + 1 - given) + " words " + AddressText(given) + "-" +
                 AddressText(last) + " (bank " + std::to_string(imported.bank) + ") from " + std::string(shownName) +
                 " into " + ident + std::string(kComparisonExtension));
  // Filled lines lie in the block before the ROM start and are written as kFillWord, so the log
  // names them apart from the imported words.
  if (imported.filled > 0) {
    out.Line("The block's words " + AddressText(imported.first) + "-" + AddressText(given - 1) +
             " before the ROM start are not in the file: their lines hold " + WordText(kFillWord));
  }
  // The imported words are judged against the public images of this definition's model only.
  for (const std::string& line : ImportedAgainstPublicImages(knownChips, record.calcModel, imported)) out.Line(line);
  out.Line("");
  return true;
}

}  // namespace vantrel
