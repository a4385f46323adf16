#include "catalogue/definition_record.h"

#include <algorithm>
#include <vector>

namespace vantrel {

std::string GTW(std::string_view aStr, int aIndex) {
  int separators = -1;
  std::size_t fieldStart = 0;
  for (std::size_t i = 0; i < aStr.size(); ++i) {
    if (aStr[i] != '~') continue;
    if (++separators == aIndex) return std::string(aStr.substr(fieldStart, i - fieldStart));
    fieldStart = i + 1;
  }
  return {};
}

int CheckDuplicateID(const TextList& aList, std::string_view aID, int iSkipIndex) {
  for (std::size_t i = 0; i < aList.size(); ++i) {
    const int index = static_cast<int>(i);
    if (index != iSkipIndex && GTW(aList[i], rdID) == aID) return index;
  }
  return -1;
}

int Hex2Decimal(std::string_view aStr) {
  if (aStr.empty()) return -1;
  const char c = aStr.front();
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::int32_t StrToHexDef(std::string_view aStr, std::int32_t iDef) {
  if (aStr.empty()) return iDef;
  // Unsigned, so the 32-bit wrap-around is defined.
  std::uint32_t sum = 0;
  std::uint32_t weight = 1;
  for (auto it = aStr.rbegin(); it != aStr.rend(); ++it) {
    const int digit = Hex2Decimal(std::string_view(&*it, 1));
    if (digit < 0) return iDef;
    sum += static_cast<std::uint32_t>(digit) * weight;
    weight *= 16;
  }
  return static_cast<std::int32_t>(sum);
}

std::string PadString(std::string_view aStr, int iLength) {
  std::string text(aStr);
  if (iLength > 0 && text.size() < static_cast<std::size_t>(iLength)) text.resize(static_cast<std::size_t>(iLength), ' ');
  return text;
}

std::string BoolToYN(bool aValue) { return aValue ? "Y" : "N"; }

std::string GetFileText(std::string_view aFile) {
  if (const auto separator = aFile.find_last_of("/\\:"); separator != std::string_view::npos) {
    aFile.remove_prefix(separator + 1);
  }
  return std::string(aFile.substr(0, aFile.find('.')));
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
