// Any bytes as a definition file, and any text as its record: the loader's
// checks, the selection, the listing and the edit dialog's mapping never
// crash, and no path formed from a record leaves the program folder.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdlib.h>  // mkdtemp
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_files.h"
#include "catalogue/catalogue_listing.h"
#include "catalogue/chip_check.h"
#include "catalogue/definition_record.h"
#include "catalogue/rom_selection.h"
#include "store/binary_list_file.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

class NoLog : public vantrel::LogPane {
 public:
  void AppendLine(std::string_view) override {}
  int LineCount() const override { return 0; }
  std::string LastLine() const override { return {}; }
  void ReplaceLastLine(std::string_view) override {}
  void Clear() override {}
};

class NoBoxes : public vantrel::MessageBoxes {
 public:
  void ShowMessage(std::string_view) override {}
  bool ConfirmYesNo(std::string_view) override { return false; }
  bool ConfirmOkCancel(std::string_view) override { return false; }
  void ShowInformation(std::string_view) override {}
  void ShowError(std::string_view) override {}
};

class NoView : public vantrel::CatalogueView {
 public:
  void SetRomItems(const vantrel::TextList&) override {}
  void SetRomItemIndex(int) override {}
  void SetStatusPanel(int panel, std::string_view) override { Require(panel >= 0 && panel < vantrel::kStatusPanelTexts); }
  void SetButtsEnabled() override {}
};

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr);
    return pattern + "/";
  }();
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

void Exercise(const std::string& record) {
  RequireInsideFolder(vantrel::DefinitionFilePath(Folder(), record));
  RequireInsideFolder(vantrel::ComparisonFilePath(Folder(), record));
  const vantrel::RomParams params = vantrel::ReadRomParams(record);
  Require(params.iBScodeIn == static_cast<std::int32_t>(static_cast<std::uint32_t>(params.iBScodeOut) << 6));
  (void)vantrel::StatusPanelTexts(record, false);
  (void)vantrel::ListingRow(record, true);
  vantrel::ChipFields fields = vantrel::ChipFieldsFromRecord(record);
  const vantrel::ChipCheck check = vantrel::CheckData(fields, {record}, -1);
  if (check.Passed()) {
    // A definition the dialog lets through is one the loader takes back.
    const std::string saved = vantrel::ChipRecord(fields);
    Require(vantrel::ReadDefinitionRecord({saved}) == saved);
    Require(vantrel::IsSafeFileIdent(vantrel::CalcIdModel(saved, vantrel::bHyphen)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The text itself as the first line of a definition file.
  if (const auto record = vantrel::ReadDefinitionRecord(vantrel::SplitLines(text))) Exercise(*record);

  // The bytes through the file: as a list file of these lines, or as they are.
  const bool raw = size > 0 && (data[0] & 3) == 0;
  const std::string bytes = raw ? std::string(text) : vantrel::EncodeBinaryList(vantrel::SplitLines(text));
  {
    std::FILE* file = std::fopen((Folder() + "FUZZ-67.rdf").c_str(), "wb");
    Require(file != nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  NoLog log;
  NoBoxes boxes;
  NoView view;
  vantrel::Catalogue catalogue(Folder(), log, boxes, view);
  catalogue.LoadRomsFile();
  catalogue.LoadSortOrderList();
  Require(catalogue.romDataList().size() <= 1);
  catalogue.romCBClick(0);
  catalogue.doListROMdata();
  if (const std::string* selected = catalogue.SelectedRecord()) {
    Exercise(*selected);
    Require(catalogue.Params() == vantrel::ReadRomParams(*selected));
  }
  return 0;
}
