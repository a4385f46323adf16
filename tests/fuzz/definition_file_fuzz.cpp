// Any bytes as a definition file, and any text as its line: the loader's
// checks, the read parameters, the status bar, the listing and the edit
// dialog's mapping never crash, no path formed from a definition leaves the
// program folder, and a line of 14 fields or more is written back as it was.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue_files.h"
#include "catalogue/catalogue_listing.h"
#include "catalogue/chip_check.h"
#include "catalogue/definition_line.h"
#include "catalogue/definition_record.h"
#include "catalogue/rom_selection.h"
#include "store/binary_list_file.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Paths are only formed, never opened: the folder need not exist.
const std::string& Folder() {
  static const std::string folder = "/vantrel-fuzz/";
  return folder;
}

// A path formed from a record is the folder, then one plain name.
void RequireInsideFolder(const std::optional<std::string>& path) {
  if (!path) return;
  Require(path->starts_with(Folder()));
  const std::string_view name = std::string_view(*path).substr(Folder().size());
  Require(!name.empty() && name != "." && name != "..");
  Require(name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos);
}

void Exercise(const vantrel::DefinitionRecord& record, bool comparisonFileExists) {
  RequireInsideFolder(vantrel::DefinitionFilePath(Folder(), record));
  RequireInsideFolder(vantrel::ComparisonFilePath(Folder(), record));
  const vantrel::SelectedChip params = vantrel::ChipOf(record);
  Require(params.iBScodeIn == static_cast<std::int32_t>(static_cast<std::uint32_t>(params.iBScodeOut) << 6));
  (void)vantrel::StatusPanelTexts(record, comparisonFileExists);
  (void)vantrel::ListingRow(record, true);
  vantrel::ChipFields fields = vantrel::ChipFieldsFromRecord(record);
  const vantrel::ChipCheck check = vantrel::CheckData(fields, {record}, -1);
  if (check.Passed()) {
    // A definition the dialog lets through is one the loader takes back.
    const vantrel::DefinitionRecord saved = vantrel::ChipRecord(fields);
    Require(vantrel::ReadDefinitionRecord({vantrel::DefinitionLine(saved)}) == saved);
    Require(vantrel::IsSafeFileIdent(vantrel::CalcIdModel(saved, vantrel::bHyphen)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The bytes as a whole definition file, or the text as the lines of one.
  const bool raw = size > 0 && (data[0] & 3) == 0;
  vantrel::TextList lines;
  if (raw) {
    if (!vantrel::DecodeBinaryList(text, lines)) return 0;
  } else {
    lines = vantrel::SplitLines(text);
  }
  if (!lines.empty() && std::count(lines.front().begin(), lines.front().end(), '~') >= 14) {
    Require(vantrel::DefinitionLine(vantrel::DefinitionOfLine(lines.front())) == lines.front());
  }
  if (const auto record = vantrel::ReadDefinitionRecord(lines)) Exercise(*record, (size & 4) != 0);
  return 0;
}
