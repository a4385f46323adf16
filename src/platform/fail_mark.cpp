#include "platform/fail_mark.h"

namespace vantrel {

bool MarkedFail(std::string_view line) {
  constexpr std::string_view kMark = " Fail";
  for (std::size_t at = line.find(kMark); at != std::string_view::npos; at = line.find(kMark, at + 1)) {
    const std::size_t after = at + kMark.size();
    if (after == line.size() || line[after] == ' ') return true;
  }
  return false;
}

}  // namespace vantrel
