/*
 * Keeps the definition catalogue: the records loaded from the definition files under sFilePath_,
 * the file name each came from at the same index, and the selected index, all mirrored into the
 * view. LoadRomsFile fills the two parallel lists, and LoadSortOrderList reorders them from the
 * order file and shows them. Adding, modifying, deleting and reordering change the files first,
 * then the lists. They then save the order file and refresh the view, the parameters and the
 * listing. SaveRomFile refuses a write that would replace another loaded definition's file or a
 * file no definition was loaded from.
 */
#include "catalogue/catalogue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "catalogue/catalogue_files.h"
#include "catalogue/catalogue_listing.h"
#include "catalogue/catalogue_order.h"
#include "catalogue/order_file.h"
#include "platform/text.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

// Added to the refusal line when SaveRomFile will not write over a file.
constexpr const char* kNotReplaced = ", and is not replaced";

// "VT-0999-21.rdf holds the definition VT-0101-21, not VT-0999-21"
std::string MisnamedFileLine(const std::string& fileName, const DefinitionRecord& record) {
  // Cuts the extension's length off the end. min keeps a name shorter than the extension from
  // underflowing, and the base is then empty.
  const std::string_view baseName =
      std::string_view(fileName).substr(0, fileName.size() - std::min(fileName.size(), kDefinitionExtension.size()));
  return fileName + " holds the definition " + CalcIdModel(record, bHyphen) + ", not " + std::string(baseName);
}

// A plain file, or a link to one.
bool IsPlainFile(const std::string& path) {
  std::error_code error;
  // The error_code overload gives false for a missing path or an access error instead of throwing.
  return std::filesystem::is_regular_file(path, error);
}

// A file in a definition's place that no definition was loaded from: one
// that the start could not read (damaged, a record over the limit, not a
// list file at all), or one put there since.
std::string UnloadedFileLine(const std::string& path, const std::string& fileName) {
  TextList lines;
  // The file is read again here to tell a readable definition the catalogue lacks from a file that
  // is no definition at all.
  if (LoadBinaryFile(path, lines) && ReadDefinitionRecord(lines)) {
    return fileName + " holds a definition that the catalogue has not loaded";
  }
  return fileName + " could not be read as a definition";
}

std::string DeleteFailure(const std::string& path) { return std::string(kFailedToDelete) + "\r\r" + path; }

// Moves items[order[i]] into slot i, so order must hold valid indices. For example, order {2,0,1}
// on {a,b,c} gives {c,a,b}.
template <typename List>
List InOrder(List items, const std::vector<std::size_t>& order) {
  List ordered;
  ordered.reserve(order.size());
  for (const std::size_t index : order) ordered.push_back(std::move(items[index]));
  return ordered;
}

}  // namespace

Catalogue::Catalogue(std::string sFilePath, CatalogueView& view) : sFilePath_(std::move(sFilePath)), view_(view) {}

void Catalogue::LoadRomsFile(Effects& out) {
  romDataList_.clear();
  definitionFiles_.clear();
  TextList fileNames;
  GetDirectoryFiles(sFilePath_, fileNames);
  // Only names whose text has the file ident form are loaded; every other file in the directory is
  // passed over.
  std::erase_if(fileNames, [](const std::string& name) { return !HasFileIdentForm(GetFileText(name)); });

  TextList errors;
  TextList misnamed;
  if (fileNames.empty()) {
    out.Message(Box::kMessage, kNoRomFiles);
  } else {
    romDataList_.reserve(fileNames.size());
    definitionFiles_.reserve(fileNames.size());
    TextList lines;
    for (const std::string& name : fileNames) {
      std::optional<DefinitionRecord> record;
      // lines is reused for each file. A failed load leaves record empty, and the name is listed
      // among the errors.
      if (LoadBinaryFile(sFilePath_ + name, lines)) record = ReadDefinitionRecord(lines);
      if (!record) {
        errors.push_back(name);
        continue;
      }
      // A copied or renamed file: the catalogue shows its record's name, so
      // say which file it came from.
      if (DefinitionFileName(*record) != name) misnamed.push_back(MisnamedFileLine(name, *record));
      romDataList_.push_back(std::move(*record));
      definitionFiles_.push_back(name);
    }
  }
  if (!errors.empty()) {
    out.Line(kRomFilesHaveErrors);
    for (const std::string& name : errors) out.Line(name);
  }
  for (const std::string& line : misnamed) out.Line(line);
}

void Catalogue::LoadSortOrderList() {
  TextList orderNames;
  // Without an order file the directory order stays.
  if (LoadBinaryFile(sFilePath_ + kOrderFileName, orderNames)) Reorder(StoredOrder(romDataList_, orderNames));
  // The old index no longer names the same record, so the selection is cleared.
  iItemIndex_ = -1;
  ShowItems();
}

void Catalogue::SaveOrderList() const {
  SaveBinaryFile(sFilePath_ + kOrderFileName, OrderFileLines(romDataList_));  // a failed write is not reported
}

// owner is the index whose own file may be written over. With -1, for a new definition, any loaded
// file at the path refuses.
bool Catalogue::SaveRomFile(const DefinitionRecord& record, const std::string& fileName, int owner, Effects& out) {
  const std::string path = sFilePath_ + fileName;
  auto refuse = [&out](const std::string& line) {
    out.Line(line);
    out.Message(Box::kMessage, kFailedToSaveRom);
    return false;
  };
  bool ownFile = false;
  for (std::size_t i = 0; i < definitionFiles_.size(); ++i) {
    if (!SameFile(sFilePath_ + definitionFiles_[i], path)) continue;
    // The owner's file is allowed, but the loop goes on: another loaded definition may resolve to
    // the same file.
    if (static_cast<int>(i) == owner) {
      ownFile = true;
      continue;
    }
    return refuse(MisnamedFileLine(definitionFiles_[i], romDataList_[i]) + kNotReplaced);
  }
  // A plain file at the path that no loaded definition came from is refused, unless it is the
  // owner's.
  if (!ownFile && IsPlainFile(path)) return refuse(UnloadedFileLine(path, fileName) + kNotReplaced);
  std::string reason;
  if (WriteDefinitionFile(sFilePath_, fileName, record, reason)) return true;
  return refuse(fileName + " could not be written: " + reason);
}

void Catalogue::Reorder(const std::vector<std::size_t>& order) {
  // Both lists take the same order, so record and file name stay paired by index.
  romDataList_ = InOrder(std::move(romDataList_), order);
  definitionFiles_ = InOrder(std::move(definitionFiles_), order);
}

void Catalogue::SetItemIndex(int index) {
  // An out-of-range index becomes -1. With five records, index 5 clears the selection.
  iItemIndex_ = index >= 0 && static_cast<std::size_t>(index) < romDataList_.size() ? index : -1;
  view_.SetRomItemIndex(iItemIndex_);
}

void Catalogue::romCBClick(int index) {
  SetItemIndex(index);
  doRomParams();
  view_.SetButtsEnabled();
}

const DefinitionRecord* Catalogue::SelectedRecord() const {
  if (iItemIndex_ < 0 || static_cast<std::size_t>(iItemIndex_) >= romDataList_.size()) return nullptr;
  return &romDataList_[static_cast<std::size_t>(iItemIndex_)];
}

std::string Catalogue::SelectedFileIdent() const {
  const DefinitionRecord* record = SelectedRecord();
  return record ? CalcIdModel(*record, bHyphen) : std::string();
}

bool Catalogue::ComparisonFileExists(const DefinitionRecord& record) const {
  const std::optional<std::string> path = ComparisonFilePath(sFilePath_, record);
  return path && FileExists(*path);
}

void Catalogue::doRomParams() {
  const DefinitionRecord* record = SelectedRecord();
  if (!record) {
    // The parameters and the other panels keep their values.
    if (!romDataList_.empty()) view_.SetStatusPanel(kNotePanel, kPickAChipNote);
    return;
  }
  // params_ keeps the last selected chip, but Selected hands it out only while a record is
  // selected.
  params_ = ChipOf(*record);
  const auto texts = StatusPanelTexts(*record, ComparisonFileExists(*record));
  for (int panel = 0; panel < kStatusPanelTexts; ++panel) view_.SetStatusPanel(panel, texts[static_cast<std::size_t>(panel)]);
}

std::optional<SelectedChip> Catalogue::Selected() const {
  if (SelectedRecord() == nullptr) return std::nullopt;
  return params_;
}

TextList Catalogue::DisplayNames() const {
  TextList names;
  names.reserve(romDataList_.size());
  for (const DefinitionRecord& record : romDataList_) names.push_back(CalcIdModel(record, bSpace));
  return names;
}

void Catalogue::ShowItems() { view_.SetRomItems(DisplayNames()); }

bool Catalogue::AddDefinition(const DefinitionRecord& record, Effects& out) {
  if (!AppendDefinition(record, out)) return false;
  ShowAddedLast(out);
  return true;
}

Catalogue::AddedKnownChips Catalogue::AddKnownChips(const DefinitionList& records, Effects& out) {
  AddedKnownChips result;
  for (const DefinitionRecord& record : records) {
    // A record counts as present when both id and calcModel match, whatever its other fields.
    const bool present = std::any_of(romDataList_.begin(), romDataList_.end(), [&record](const DefinitionRecord& r) {
      return r.id == record.id && r.calcModel == record.calcModel;
    });
    if (present) {
      out.Line(CalcIdModel(record, bSpace) + " is in the catalogue already and stays as it is");
      continue;
    }
    if (!AppendDefinition(record, out)) {
      // AppendDefinition has already shown the failure, and the records after it are not tried.
      result.failed = true;  // the failure is shown once
      break;
    }
    ++result.added;
  }
  // The view is refreshed once, with the last added record selected.
  if (result.added > 0) ShowAddedLast(out);
  return result;
}

bool Catalogue::AppendDefinition(const DefinitionRecord& record, Effects& out) {
  const std::optional<std::string> fileName = DefinitionFileName(record);
  if (!fileName) {
    out.Message(Box::kMessage, kFailedToSaveRom);
    return false;
  }
  // Owner -1: a definition not yet in the lists may not replace any existing file.
  if (!SaveRomFile(record, *fileName, -1, out)) return false;
  romDataList_.push_back(record);
  definitionFiles_.push_back(*fileName);
  return true;
}

void Catalogue::ShowAddedLast(Effects& out) {
  SaveOrderList();
  ShowItems();
  // The appended record is at the end of the list, so the last index selects it.
  SetItemIndex(static_cast<int>(romDataList_.size()) - 1);
  doRomParams();
  view_.SetButtsEnabled();
  doListROMdata(out);
}

bool Catalogue::ModifySelected(const DefinitionRecord& record, Effects& out) {
  const DefinitionRecord* selected = SelectedRecord();
  if (!selected) return false;
  const int index = iItemIndex_;
  const std::string ownFile = definitionFiles_[static_cast<std::size_t>(index)];
  const bool identChanged = CalcIdModel(*selected, bHyphen) != CalcIdModel(record, bHyphen);
  // The same ident goes back to the definition's own file, whatever its name.
  const std::optional<std::string> fileName = identChanged ? DefinitionFileName(record) : ownFile;
  if (!fileName) {
    out.Message(Box::kMessage, kFailedToSaveRom);
    return false;
  }
  // A changed ident writes the new file first: a failed write leaves the old
  // definition and its file as they were.
  if (!SaveRomFile(record, *fileName, index, out)) return false;
  // When the file changed, the old one is deleted. If that fails, the new file is removed and the
  // lists stay as they were.
  if (!SameFile(sFilePath_ + *fileName, sFilePath_ + ownFile) && !DeleteCatalogueFile(sFilePath_ + ownFile)) {
    DeleteCatalogueFile(sFilePath_ + *fileName);
    out.Message(Box::kMessage, DeleteFailure(sFilePath_ + ownFile));
    return false;
  }
  // The old record is copied before it is overwritten, for the comparison file note.
  const DefinitionRecord before = *selected;
  romDataList_[static_cast<std::size_t>(index)] = record;
  definitionFiles_[static_cast<std::size_t>(index)] = *fileName;
  ShowItems();
  SetItemIndex(index);
  SaveOrderList();
  doRomParams();
  view_.SetButtsEnabled();
  doListROMdata(out);
  // The note is made only for a changed ident, because only then does the comparison file name
  // differ.
  if (identChanged) NoteComparisonLeftBehind(before, record, out);
  return true;
}

// The comparison file keeps the name of the definition's old ident: say so,
// or the next read of the renamed chip offers to make a new one.
void Catalogue::NoteComparisonLeftBehind(const DefinitionRecord& before, const DefinitionRecord& after,
                                         Effects& out) const {
  // A definition without a comparison file has nothing left behind.
  if (!ComparisonFileExists(before)) return;
  const std::string oldName = CalcIdModel(before, bHyphen) + std::string(kComparisonExtension);
  const std::string newName = CalcIdModel(after, bHyphen) + std::string(kComparisonExtension);
  out.Line("The comparison file " + oldName + " keeps its name: rename it " + newName + " to use it for " +
                  CalcIdModel(after, bSpace));
}

std::optional<std::string> Catalogue::DeleteQuestion() const {
  const DefinitionRecord* selected = SelectedRecord();
  if (!selected) return std::nullopt;
  // Nothing when no record is selected, so no confirmation is offered.
  return "CONFIRM!\r\rContinue and delete ROM data for: " + CalcIdModel(*selected, bSpace) + "?";
}

// An unconfirmed call only refreshes the buttons. A confirmed delete erases the file first, and
// the lists only if that succeeds.
bool Catalogue::DeleteSelected(bool confirmed, Effects& out) {
  if (!SelectedRecord()) return false;
  bool deleted = false;
  if (confirmed) {
    const auto index = static_cast<std::size_t>(iItemIndex_);
    const std::string path = sFilePath_ + definitionFiles_[index];
    if (DeleteCatalogueFile(path)) {
      romDataList_.erase(romDataList_.begin() + iItemIndex_);
      definitionFiles_.erase(definitionFiles_.begin() + iItemIndex_);
      ShowItems();
      // The selection moves to the first remaining record, or is cleared when none is left.
      SetItemIndex(romDataList_.empty() ? -1 : 0);
      SaveOrderList();
      doRomParams();
      doListROMdata(out);
      deleted = true;
    } else {
      out.Message(Box::kMessage, DeleteFailure(path));
    }
  }
  view_.SetButtsEnabled();
  return deleted;
}

bool Catalogue::ApplyOrder(const TextList& displayNames, Effects& out) {
  const std::optional<std::vector<std::size_t>> order = ReorderRecords(romDataList_, displayNames);
  // No order from ReorderRecords means nothing is changed, and false is returned.
  if (!order) return false;
  // The selection follows its definition to the new place.
  int index = -1;
  // Finds the new slot of the selected old index. With no selection, index stays -1.
  for (std::size_t i = 0; i < order->size(); ++i) {
    if (static_cast<int>((*order)[i]) == iItemIndex_) index = static_cast<int>(i);
  }
  Reorder(*order);
  ShowItems();
  SaveOrderList();
  // The selection is set after the lists are reordered and shown, so the view index matches the
  // new list.
  SetItemIndex(index);
  doRomParams();
  doListROMdata(out);
  return true;
}

void Catalogue::doListROMdata(Effects& out) const {
  out.Line("");
  out.Line(kListingHeader);
  // Each row shows whether the record's comparison file exists, so the listing checks the disk for
  // every record.
  for (const DefinitionRecord& record : romDataList_) out.Line(ListingRow(record, ComparisonFileExists(record)));
  out.Line("");
}

}  // namespace vantrel
