/*
 * Holds the order dialog's three lists. PutData stores the catalogue order and RestoreData copies
 * it into the left list with the right list empty, so PutData comes first. Clicks move names
 * between the lists, Sort rebuilds the right list by model, and Confirm appends what remains on
 * the left. ReorderRecords then maps the resulting names back to record indexes.
 */
#include "catalogue/catalogue_order.h"

#include <deque>
#include <string>
#include <unordered_map>


namespace vantrel {
namespace {

void MoveItem(TextList& from, int index, TextList& to) {
  // A negative index, such as -1 for no selection, or one past the end does nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= from.size()) return;
  const auto item = from.begin() + index;
  to.push_back(std::move(*item));
  from.erase(item);
}

}  // namespace

void OrderLists::PutData(const TextList& names) { origList_ = names; }

void OrderLists::RestoreData() {
  left_ = origList_;
  right_.clear();
}

void OrderLists::ListBox1Click(int index) { MoveItem(left_, index, right_); }

void OrderLists::ListBox2Click(int index) { MoveItem(right_, index, left_); }

void OrderLists::Sort(const DefinitionList& romDataList) {
  left_.clear();
  right_.clear();
  // A record whose model is in no entry of aCalcModels joins no group, so it never reaches right_.
  for (const std::string_view model : aCalcModels) {
    DefinitionList group;
    for (const DefinitionRecord& record : romDataList) {
      if (record.calcModel == model) group.push_back(record);
    }
    if (group.size() >= 2) SortListValue(group);
    for (const DefinitionRecord& record : group) right_.push_back(CalcIdModel(record, bSpace));
  }
}

void OrderLists::Confirm() {
  // The strings are moved out, so left_ is cleared rather than left holding emptied names.
  for (std::string& name : left_) right_.push_back(std::move(name));
  left_.clear();
}

std::optional<std::vector<std::size_t>> ReorderRecords(const DefinitionList& romDataList, const TextList& names) {
  // The equal counts, together with each name using up one index, make any result a permutation of
  // the records.
  if (names.size() != romDataList.size()) return std::nullopt;
  // Each display name keeps a queue of its record indexes in list order. If records 2 and 5 both
  // show "X 67", the first "X 67" in names takes 2, the second takes 5, and a third fails.
  std::unordered_map<std::string, std::deque<std::size_t>> byName;
  byName.reserve(romDataList.size());
  for (std::size_t i = 0; i < romDataList.size(); ++i) byName[CalcIdModel(romDataList[i], bSpace)].push_back(i);
  std::vector<std::size_t> order;
  order.reserve(names.size());
  for (const std::string& name : names) {
    const auto match = byName.find(name);
    // Two definitions loaded from different files may show the same name:
    // each takes its own place, and none is lost or doubled.
    if (match == byName.end() || match->second.empty()) return std::nullopt;
    order.push_back(match->second.front());
    match->second.pop_front();
  }
  return order;
}

}  // namespace vantrel
