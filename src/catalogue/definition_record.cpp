/*
 * Builds the parsed field wrappers and the list helpers that look up, sort and name definitions.
 */
#include "catalogue/definition_record.h"

#include <algorithm>
#include <utility>

#include "platform/number_text.h"

namespace vantrel {

// text_ is declared before value_, so it is filled first, and the number is read from the stored
// text rather than the moved-from argument.
HexField::HexField(std::string text) : text_(std::move(text)), value_(StrToHexDef(text_, 0)) {}

FlagField::FlagField(std::string text) : text_(std::move(text)), value_(TryStrToBool(text_).value_or(false)) {}

FlagField FlagField::Of(bool value) { return FlagField(BoolToStr(value)); }

int CheckDuplicateID(const DefinitionList& aList, std::string_view aID, int iSkipIndex) {
  for (std::size_t i = 0; i < aList.size(); ++i) {
    const int index = static_cast<int>(i);
    if (index != iSkipIndex && aList[i].id == aID) return index;
  }
  return -1;
}

void SortListValue(DefinitionList& aList) {
  // Compares parsed values, so "0400" and "400" tie and keep their list order.
  std::stable_sort(aList.begin(), aList.end(), [](const DefinitionRecord& a, const DefinitionRecord& b) {
    return a.romStart.Value() < b.romStart.Value();
  });
}

std::string CalcIdModel(const DefinitionRecord& aRecord, bool bType) {
  return aRecord.id + (bType == bHyphen ? "-" : " ") + aRecord.calcModel;
}

}  // namespace vantrel
