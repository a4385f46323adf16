#include "catalogue/order_file.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>


namespace vantrel {

TextList OrderFileLines(const DefinitionList& romDataList) {
  TextList lines;
  lines.reserve(romDataList.size());
  for (const DefinitionRecord& record : romDataList) lines.push_back(record.id);
  return lines;
}

std::vector<std::size_t> StoredOrder(const DefinitionList& romDataList, const TextList& orderNames) {
  // The records of each ROM name, in list order: every name of the file takes
  // the first one left, without a scan of the whole list per name.
  std::unordered_map<std::string, std::deque<std::size_t>> byName;
  byName.reserve(romDataList.size());
  for (std::size_t i = 0; i < romDataList.size(); ++i) byName[romDataList[i].id].push_back(i);

  std::vector<std::size_t> order;
  order.reserve(romDataList.size());
  std::vector<bool> taken(romDataList.size(), false);
  for (const std::string& name : orderNames) {
    const auto match = byName.find(name);
    if (match == byName.end() || match->second.empty()) continue;
    const std::size_t index = match->second.front();
    match->second.pop_front();
    taken[index] = true;
    order.push_back(index);
  }
  for (std::size_t i = 0; i < romDataList.size(); ++i) {
    if (!taken[i]) order.push_back(i);
  }
  return order;
}

}  // namespace vantrel
