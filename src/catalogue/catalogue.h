#pragma once
// The catalogue of ROM IC definitions: the list romDataList in display
// order, its files in the program folder (one definition file each, and the
// order file), the current selection and its read parameters, and the
// commands that change it. Every change keeps the files, romDataList and the
// ROM selector in step. Log lines and message boxes come out as effects,
// appended to `out`, for the caller to apply once the call returns; the
// Delete question is the caller's to ask.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_view.h"
#include "catalogue/definition_record.h"
#include "catalogue/rom_selection.h"
#include "platform/effects.h"
#include "platform/text_list.h"

namespace vantrel {

inline constexpr const char* kNoRomFiles = "No ROM files found";
inline constexpr const char* kRomFilesHaveErrors = "ERROR: ROM data file(s) has errors";
inline constexpr const char* kFailedToSaveRom = "ERROR: Failed to save ROM data file";
inline constexpr const char* kFailedToDelete = "ERROR: Failed to delete file...";

class Catalogue {
 public:
  // sFilePath: the program folder, ending with its separator.
  Catalogue(std::string sFilePath, CatalogueView& view);

  // Start-up: every definition file of the folder (by name), then the stored
  // order, which also fills the ROM selector.
  // A file whose name is not its definition's file ident still loads, and
  // the log names both.
  void LoadRomsFile(Effects& out);
  void LoadSortOrderList();
  void SaveOrderList() const;

  // The selection: the item index of the ROM selector, -1 for none.
  int ItemIndex() const { return iItemIndex_; }
  // Sets the selection without applying it (the settings at start-up).
  void SetItemIndex(int index);
  // The user picked item `index` in the selector: apply it, update the buttons.
  void romCBClick(int index);
  // Applies the selected definition to the read parameters and the status bar.
  void doRomParams();
  // The selected chip as the last doRomParams built it; nothing when no
  // definition is selected.
  std::optional<SelectedChip> Selected() const;
  // The parameters as the last doRomParams left them: they keep their values
  // when the selection goes. Commands take Selected().
  const SelectedChip& Params() const { return params_; }
  // The selected definition, or nullptr when nothing is selected.
  const DefinitionRecord* SelectedRecord() const;
  // The selected definition's file ident ("1818-0229-67"); empty when nothing is
  // selected. Form paths from a record with ComparisonFilePath and
  // DefinitionFilePath (catalogue_files.h), which keep them in the folder.
  std::string SelectedFileIdent() const;

  // The commands. Each returns true when the catalogue changed. Each acts on
  // the file a definition was loaded from (or written to), and none writes
  // over or deletes the file of another definition.
  // Add (or clone): a checked definition from the edit dialog.
  bool AddDefinition(const DefinitionRecord& record, Effects& out);
  // Add Known Chips: each definition as Add adds it, but one whose ROM name
  // and model the catalogue holds already stays as it is, with a log line.
  // The selector, the order file and the listing follow once. A definition
  // that cannot be saved ends the adding.
  struct AddedKnownChips {
    std::size_t added = 0;
    bool failed = false;  // a definition could not be saved; it and the ones after it are not added
  };
  AddedKnownChips AddKnownChips(const DefinitionList& records, Effects& out);
  // Modify: the selected definition becomes `record`. With the same file
  // ident it is written back to its own file; with another, to the file of
  // its new ident, and its own file is deleted.
  bool ModifySelected(const DefinitionRecord& record, Effects& out);
  // Delete: the Yes/No question about the selected definition (nothing when
  // none is selected), then, with the user's answer, its own file deleted on
  // Yes. The buttons follow either way.
  std::optional<std::string> DeleteQuestion() const;
  bool DeleteSelected(bool confirmed, Effects& out);
  // Reorder: the display names in their new order (the order dialog's result).
  bool ApplyOrder(const TextList& displayNames, Effects& out);
  // The listing of the whole catalogue, for the log pane.
  void doListROMdata(Effects& out) const;

  const DefinitionList& romDataList() const { return romDataList_; }
  // The file each definition was loaded from or last written to (a name in
  // the program folder), in the order of romDataList.
  const TextList& DefinitionFiles() const { return definitionFiles_; }
  TextList DisplayNames() const;
  const std::string& FilePath() const { return sFilePath_; }
  bool ComparisonFileExists(const DefinitionRecord& record) const;

 private:
  void ShowItems();
  // A new definition written and appended to the list; the failure is shown.
  bool AppendDefinition(const DefinitionRecord& record, Effects& out);
  // After adding: the order file, the selector with the last one selected, the listing.
  void ShowAddedLast(Effects& out);
  // Writes the record to the definition file `fileName` for the definition
  // at `owner` (-1: a new one); refuses the file of another definition, and
  // a file that no definition was loaded from (one that could not be read,
  // or one put there since): a file is never replaced unseen. Shows the
  // failure itself, naming the file and the reason.
  bool SaveRomFile(const DefinitionRecord& record, const std::string& fileName, int owner, Effects& out);
  void Reorder(const std::vector<std::size_t>& order);

  std::string sFilePath_;
  void NoteComparisonLeftBehind(const DefinitionRecord& before, const DefinitionRecord& after, Effects& out) const;

  CatalogueView& view_;
  DefinitionList romDataList_;
  TextList definitionFiles_;  // in step with romDataList_
  int iItemIndex_ = -1;
  SelectedChip params_;
};

}  // namespace vantrel
