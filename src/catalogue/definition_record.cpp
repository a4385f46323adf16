#include "catalogue/definition_record.h"

#include <algorithm>
#include <vector>

namespace vantrel {

int CheckDuplicateID(const TextList& aList, std::string_view aID, int iSkipIndex) {
  for (std::size_t i = 0; i < aList.size(); ++i) {
    const int index = static_cast<int>(i);
    if (index != iSkipIndex && GTW(aList[i], rdID) == aID) return index;
  }
  return -1;
}

void SortListValue(TextList& aList) {
  struct Keyed {
    std::int32_t key;
    std::string record;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(aList.size());
  for (std::string& record : aList) {
    const std::int32_t key = StrToHexDef(GTW(record, rdROMstart), 0);
    keyed.push_back({key, std::move(record)});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  for (std::size_t i = 0; i < keyed.size(); ++i) aList[i] = std::move(keyed[i].record);
}

std::string CalcIdModel(std::string_view aRecord, bool bType) {
  return GTW(aRecord, rdID) + (bType == bHyphen ? "-" : " ") + GTW(aRecord, rdCalcModel);
}

}  // namespace vantrel
