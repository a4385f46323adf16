#include "catalogue/order_file.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/definition_record.h"

namespace vantrel {

TextList OrderFileLines(const TextList& romDataList) {
  TextList lines;
  lines.reserve(romDataList.size());
  for (const std::string& record : romDataList) lines.push_back(GTW(record, rdID));
  return lines;
}

std::vector<std::size_t> StoredOrder(const TextList& romDataList, const TextList& orderNames) {
  // The records of each ROM name, in list order: every name of the file takes
  // the first one left, without a scan of the whole list per name.
  std::unordered_map<std::string, std::deque<std::size_t>> byName;
  byName.reserve(romDataList.size());
  for (std::size_t i = 0; i < romDataList.size(); ++i) byName[GTW(romDataList[i], rdID)].push_back(i);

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
