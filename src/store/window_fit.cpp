#include "store/window_fit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vantrel {
namespace {

constexpr std::int64_t kLargestEdge = std::numeric_limits<int>::max();

// [begin, begin + length) and [otherBegin, otherBegin + otherLength) share a pixel.
bool Overlap(std::int64_t begin, std::int64_t length, std::int64_t otherBegin, std::int64_t otherLength) {
  return begin < otherBegin + otherLength && otherBegin < begin + length;
}

}  // namespace

bool ShowableOnScreens(const WindowGeometry& geometry, const std::vector<ScreenArea>& screens) {
  const std::int64_t width = std::max(geometry.width, 1);
  const std::int64_t height = std::max(geometry.height, 1);
  if (geometry.left + width > kLargestEdge || geometry.top + height > kLargestEdge) return false;
  return std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& screen) {
    return width <= screen.width && height <= screen.height &&
           Overlap(geometry.left, width, screen.left, screen.width) &&
           Overlap(geometry.top, height, screen.top, screen.height);
  });
}

}  // namespace vantrel
