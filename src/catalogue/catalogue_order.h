#pragma once
// The "ROM List Order" dialog's lists and what its buttons do to them: names
// move one by one from the left list to the end of the right one (and back),
// "Restore to original" starts over, the sort orders by model and ROM start,
// and OK takes the right list with the rest of the left one after it.

#include <cstddef>
#include <optional>
#include <vector>

#include "catalogue/definition_record.h"
#include "platform/text_list.h"

namespace vantrel {

class OrderLists {
 public:
  // PutData: the display names in catalogue order; RestoreData shows them.
  void PutData(const TextList& names);
  void RestoreData();

  // A click on an item of a list moves it to the end of the other one; an
  // index outside the list does nothing.
  void ListBox1Click(int index);
  void ListBox2Click(int index);

  // The sort: the right list gets the display names of the records grouped
  // by model in the order of aCalcModels, each group by ROM start address
  // (stable); definitions of an unknown model are left out. The left list
  // is emptied.
  void Sort(const DefinitionList& romDataList);

  // okSBClick: what is left in the left list goes to the end of the right one.
  void Confirm();

  const TextList& Left() const { return left_; }
  const TextList& Right() const { return right_; }

 private:
  TextList origList_;
  TextList left_;
  TextList right_;
};

// The order of `names` (display names), as indexes into romDataList: each
// name takes the first record of that name not yet taken. Nothing when the
// count of names differs from the count of records or a name matches no
// record left.
std::optional<std::vector<std::size_t>> ReorderRecords(const DefinitionList& romDataList, const TextList& names);

}  // namespace vantrel
