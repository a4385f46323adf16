#pragma once
// The catalogue of ROM IC definitions: the list romDataList in display
// order, its files in the program folder (one definition file each, and the
// order file), the current selection and its read parameters, and the
// commands that change it. Every change keeps the files, romDataList and the
// ROM selector in step.

#include <string>
#include <string_view>

#include "catalogue/catalogue_view.h"
#include "catalogue/rom_selection.h"
#include "platform/log_pane.h"
#include "platform/message_boxes.h"
#include "platform/text_list.h"

namespace vantrel {

inline constexpr const char* kNoRomFiles = "No ROM files found";
inline constexpr const char* kRomFilesHaveErrors = "ERROR: ROM data file(s) has errors";
inline constexpr const char* kFailedToSaveRom = "ERROR: Failed to save ROM data file";
inline constexpr const char* kFailedToDelete = "ERROR: Failed to delete file...";

class Catalogue {
 public:
  // sFilePath: the program folder, ending with its separator.
  Catalogue(std::string sFilePath, LogPane& log, MessageBoxes& messages, CatalogueView& view);

  // Start-up: every definition file of the folder (by name), then the stored
  // order, which also fills the ROM selector.
  void LoadRomsFile();
  void LoadSortOrderList();
  void SaveOrderList() const;
  // Writes the definition file of the record; shows the failure itself.
  bool SaveRomFile(std::string_view record);

  // The selection: the item index of the ROM selector, -1 for none.
  int ItemIndex() const { return iItemIndex_; }
  // Sets the selection without applying it (the settings at start-up).
  void SetItemIndex(int index);
  // The user picked item `index` in the selector: apply it, update the buttons.
  void romCBClick(int index);
  // Applies the selected definition to the read parameters and the status bar.
  void doRomParams();
  const RomParams& Params() const { return params_; }
  // The selected record, or nullptr when nothing is selected.
  const std::string* SelectedRecord() const;

  // The commands. Each returns true when the catalogue changed.
  // Add (or clone): a checked record from the edit dialog.
  bool AddDefinition(const std::string& record);
  // Modify: the selected definition becomes `record`.
  bool ModifySelected(const std::string& record);
  // Delete the selected definition after the user's Yes.
  bool DeleteSelected();
  // Reorder: the display names in their new order (the order dialog's result).
  bool ApplyOrder(const TextList& displayNames);
  // The listing of the whole catalogue in the log pane.
  void doListROMdata();

  const TextList& romDataList() const { return romDataList_; }
  TextList DisplayNames() const;
  const std::string& FilePath() const { return sFilePath_; }
  bool ComparisonFileExists(std::string_view record) const;

 private:
  void ShowItems();
  void ReportDeleteFailure(const std::string& path);
  std::string PathForMessage(std::string_view record) const;

  std::string sFilePath_;
  LogPane& log_;
  MessageBoxes& messages_;
  CatalogueView& view_;
  TextList romDataList_;
  int iItemIndex_ = -1;
  RomParams params_;
};

}  // namespace vantrel
