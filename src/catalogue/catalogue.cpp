#include "catalogue/catalogue.h"

#include <utility>

#include "catalogue/catalogue_files.h"
#include "catalogue/catalogue_listing.h"
#include "catalogue/catalogue_order.h"
#include "catalogue/definition_record.h"
#include "catalogue/order_file.h"
#include "store/binary_list_file.h"

namespace vantrel {

Catalogue::Catalogue(std::string sFilePath, LogPane& log, MessageBoxes& messages, CatalogueView& view)
    : sFilePath_(std::move(sFilePath)), log_(log), messages_(messages), view_(view) {}

void Catalogue::LoadRomsFile() {
  romDataList_.clear();
  TextList fileNames;
  GetDirectoryFiles(sFilePath_, fileNames);
  std::erase_if(fileNames, [](const std::string& name) { return !HasFileIdentForm(GetFileText(name)); });

  TextList errors;
  if (fileNames.empty()) {
    messages_.ShowMessage(kNoRomFiles);
  } else {
    romDataList_.reserve(fileNames.size());
    TextList lines;
    for (const std::string& name : fileNames) {
      std::optional<std::string> record;
      if (LoadBinaryFile(sFilePath_ + name, lines)) record = ReadDefinitionRecord(lines);
      if (record) {
        romDataList_.push_back(std::move(*record));
      } else {
        errors.push_back(name);
      }
    }
  }
  if (errors.empty()) return;
  log_.AppendLine(kRomFilesHaveErrors);
  for (const std::string& name : errors) log_.AppendLine(name);
}

void Catalogue::LoadSortOrderList() {
  TextList orderNames;
  if (LoadBinaryFile(sFilePath_ + kOrderFileName, orderNames)) ApplyStoredOrder(romDataList_, orderNames);
  iItemIndex_ = -1;
  ShowItems();
}

void Catalogue::SaveOrderList() const {
  SaveBinaryFile(sFilePath_ + kOrderFileName, OrderFileLines(romDataList_));  // a failed write is not reported
}

bool Catalogue::SaveRomFile(std::string_view record) {
  if (WriteDefinitionFile(sFilePath_, record)) return true;
  messages_.ShowMessage(kFailedToSaveRom);
  return false;
}

void Catalogue::SetItemIndex(int index) {
  iItemIndex_ = index >= 0 && static_cast<std::size_t>(index) < romDataList_.size() ? index : -1;
  view_.SetRomItemIndex(iItemIndex_);
}

void Catalogue::romCBClick(int index) {
  SetItemIndex(index);
  doRomParams();
  view_.SetButtsEnabled();
}

const std::string* Catalogue::SelectedRecord() const {
  if (iItemIndex_ < 0 || static_cast<std::size_t>(iItemIndex_) >= romDataList_.size()) return nullptr;
  return &romDataList_[static_cast<std::size_t>(iItemIndex_)];
}

bool Catalogue::ComparisonFileExists(std::string_view record) const {
  const std::optional<std::string> path = ComparisonFilePath(sFilePath_, record);
  return path && FileExists(*path);
}

void Catalogue::doRomParams() {
  const std::string* record = SelectedRecord();
  if (!record) return;  // the parameters and the panels keep their values
  params_ = ReadRomParams(*record);
  const auto texts = StatusPanelTexts(*record, ComparisonFileExists(*record));
  for (int panel = 0; panel < kStatusPanelTexts; ++panel) view_.SetStatusPanel(panel, texts[static_cast<std::size_t>(panel)]);
}

TextList Catalogue::DisplayNames() const {
  TextList names;
  names.reserve(romDataList_.size());
  for (const std::string& record : romDataList_) names.push_back(CalcIdModel(record, bSpace));
  return names;
}

void Catalogue::ShowItems() { view_.SetRomItems(DisplayNames()); }

bool Catalogue::AddDefinition(const std::string& record) {
  if (!SaveRomFile(record)) return false;
  romDataList_.push_back(record);
  SaveOrderList();
  ShowItems();
  SetItemIndex(static_cast<int>(romDataList_.size()) - 1);
  doRomParams();
  view_.SetButtsEnabled();
  doListROMdata();
  return true;
}

std::string Catalogue::PathForMessage(std::string_view record) const {
  // The path the file would have; for an ident that is not safe it is only shown.
  return sFilePath_ + CalcIdModel(record, bHyphen) + std::string(kDefinitionExtension);
}

void Catalogue::ReportDeleteFailure(const std::string& path) {
  messages_.ShowMessage(std::string(kFailedToDelete) + "\r\r" + path);
}

bool Catalogue::ModifySelected(const std::string& record) {
  const std::string* selected = SelectedRecord();
  if (!selected) return false;
  const std::string oldRecord = *selected;
  const bool identChanged = CalcIdModel(oldRecord, bHyphen) != CalcIdModel(record, bHyphen);
  // A changed ident writes the new file first: a failed write leaves the old
  // definition and its file as they were.
  if (!SaveRomFile(record)) return false;
  if (identChanged) {
    const std::optional<std::string> oldPath = DefinitionFilePath(sFilePath_, oldRecord);
    if (!oldPath || !DeleteCatalogueFile(*oldPath)) {
      if (const auto newPath = DefinitionFilePath(sFilePath_, record)) DeleteCatalogueFile(*newPath);
      ReportDeleteFailure(PathForMessage(oldRecord));
      return false;
    }
  }
  const int index = iItemIndex_;
  romDataList_[static_cast<std::size_t>(index)] = record;
  ShowItems();
  SetItemIndex(index);
  SaveOrderList();
  doRomParams();
  view_.SetButtsEnabled();
  doListROMdata();
  return true;
}

bool Catalogue::DeleteSelected() {
  const std::string* selected = SelectedRecord();
  if (!selected) return false;
  bool deleted = false;
  const std::string question =
      "CONFIRM!\r\rContinue and delete ROM data for: " + CalcIdModel(*selected, bSpace) + "?";
  if (messages_.ConfirmYesNo(question)) {
    const std::optional<std::string> path = DefinitionFilePath(sFilePath_, *selected);
    if (path && DeleteCatalogueFile(*path)) {
      romDataList_.erase(romDataList_.begin() + iItemIndex_);
      ShowItems();
      SetItemIndex(romDataList_.empty() ? -1 : 0);
      SaveOrderList();
      doRomParams();
      doListROMdata();
      deleted = true;
    } else {
      ReportDeleteFailure(PathForMessage(*selected));
    }
  }
  view_.SetButtsEnabled();
  return deleted;
}

bool Catalogue::ApplyOrder(const TextList& displayNames) {
  std::optional<TextList> ordered = ReorderRecords(romDataList_, displayNames);
  if (!ordered) return false;
  // The selection follows its definition to the new place.
  const std::string* selected = SelectedRecord();
  const bool hadSelection = selected != nullptr;
  const std::string selectedName = hadSelection ? CalcIdModel(*selected, bSpace) : std::string();
  romDataList_ = std::move(*ordered);
  ShowItems();
  SaveOrderList();
  int index = -1;
  if (hadSelection) {
    const TextList names = DisplayNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == selectedName) {
        index = static_cast<int>(i);
        break;
      }
    }
  }
  SetItemIndex(index);
  doRomParams();
  doListROMdata();
  return true;
}

void Catalogue::doListROMdata() {
  log_.AppendLine("");
  log_.AppendLine(kListingHeader);
  for (const std::string& record : romDataList_) log_.AppendLine(ListingRow(record, ComparisonFileExists(record)));
  log_.AppendLine("");
}

}  // namespace vantrel
