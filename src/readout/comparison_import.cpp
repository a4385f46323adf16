#include "readout/comparison_import.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "catalogue/catalogue_files.h"
#include "platform/atomic_file.h"
#include "platform/text.h"
#include "readout/finished_read.h"
#include "readout/word_import.h"

namespace vantrel {
namespace {

constexpr const char* kImportTypes =
    "Comparison data|*.obj;*.bin;*.hex;*.txt|Simulator object files|*.obj|Binary, two bytes a word|*.bin|"
    "Intel HEX|*.hex|Text, one hex word a line|*.txt|All files|*.*";

// The file's bytes, or why there are none: the reader refuses the same
// files, this only names the reason.
std::optional<std::string> FileBytes(const std::string& path, ImportRefusal& refusal) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  std::string bytes;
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

OpenDialogSettings ImportDialog(const std::string& programFolder) {
  return {programFolder + "*.obj", "", kImportTypes, true, true};
}

bool ImportComparisonData(const std::string& path, std::string_view shownName, const DefinitionRecord& record,
                          Microcode& microcode, LogPane& log) {
  ImportRefusal refusal;
  std::optional<ImportedWords> imported;
  if (const std::optional<std::string> bytes = FileBytes(path, refusal)) {
    imported = ImportWords(*bytes, {record.romStart.Value(), record.romSize.Value()}, refusal);
  }
  if (!imported) {
    log.AppendLine("ERROR: Nothing imported: " + DescribeHexRefusal(shownName, refusal));
    log.AppendLine("");
    return false;
  }
  const std::string ident = CalcIdModel(record, bHyphen);
  if (!microcode.CreateComparisonFile(ident, imported->words)) return false;
  const std::uint32_t last = imported->first + static_cast<std::uint32_t>(imported->words.size()) - 1;
  log.AppendLine("Imported " + std::to_string(imported->words.size()) + " words " + AddressText(imported->first) + "-" +
                 AddressText(last) + " (bank " + std::to_string(imported->bank) + ") from " + std::string(shownName) +
                 " into " + ident + std::string(kComparisonExtension));
  log.AppendLine("");
  return true;
}

}  // namespace vantrel
