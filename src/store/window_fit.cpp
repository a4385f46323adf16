/*
 * Checks a stored window rectangle against the current screens and, when needed, moves it onto
 * one. Sums run in 64 bits, so edges near the int limit are compared rather than overflowed.
 * PlacedOnScreens first requires ShowableOnScreens, then adds up the area each screen shows; only
 * when that falls short does it choose a screen and clamp the window into it with Inside, keeping
 * the stored size.
 */
#include "store/window_fit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vantrel {
namespace {

// A right or bottom edge past this could not be stored back in an int.
constexpr std::int64_t kLargestEdge = std::numeric_limits<int>::max();

// [begin, begin + length) and [otherBegin, otherBegin + otherLength) share a pixel.
bool Overlap(std::int64_t begin, std::int64_t length, std::int64_t otherBegin, std::int64_t otherLength) {
  return begin < otherBegin + otherLength && otherBegin < begin + length;
}

// The pixels [begin, begin + length) and [otherBegin, otherBegin + otherLength) share.
std::int64_t Shared(std::int64_t begin, std::int64_t length, std::int64_t otherBegin, std::int64_t otherLength) {
  // For [0,100) and [50,200): min(100,200) − max(0,50) = 50; disjoint ranges give 0, never a
  // negative.
  return std::max<std::int64_t>(0, std::min(begin + length, otherBegin + otherLength) - std::max(begin, otherBegin));
}

// The start that puts [begin, begin + length) inside the screen's
// [otherBegin, otherBegin + otherLength), moving it as little as it can.
int Inside(int begin, int length, int otherBegin, int otherLength) {
  // An 800-wide window at 1800 on a screen spanning 0 to 1920: last = 1120, so it starts at 1120.
  const std::int64_t last = std::int64_t{otherBegin} + otherLength - length;
  return static_cast<int>(std::clamp<std::int64_t>(begin, otherBegin, std::max<std::int64_t>(otherBegin, last)));
}

}  // namespace

bool ShowableOnScreens(const WindowGeometry& geometry, const std::vector<ScreenArea>& screens) {
  const std::int64_t width = std::max(geometry.width, 1);
  const std::int64_t height = std::max(geometry.height, 1);
  // Left 2147483000 with width 1000 passes the int limit and is rejected before any screen is
  // checked.
  if (geometry.left + width > kLargestEdge || geometry.top + height > kLargestEdge) return false;
  // A screen that overlaps the window but is smaller than it does not count.
  return std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& screen) {
    return width <= screen.width && height <= screen.height &&
           Overlap(geometry.left, width, screen.left, screen.width) &&
           Overlap(geometry.top, height, screen.top, screen.height);
  });
}

std::optional<WindowGeometry> PlacedOnScreens(const WindowGeometry& geometry, const std::vector<ScreenArea>& screens) {
  if (!ShowableOnScreens(geometry, screens)) return std::nullopt;
  const std::int64_t width = std::max(geometry.width, 1);
  const std::int64_t height = std::max(geometry.height, 1);
  const auto shown = [&](const ScreenArea& screen) {
    return Shared(geometry.left, width, screen.left, screen.width) *
           Shared(geometry.top, height, screen.top, screen.height);
  };
  // Screens side by side may show it between them.
  std::int64_t shownInAll = 0;
  for (const ScreenArea& screen : screens) shownInAll += shown(screen);
  // When the per-screen areas add up to at least the window's area, it opens exactly as stored.
  if (shownInAll >= width * height) return geometry;

  const ScreenArea* best = nullptr;
  for (const ScreenArea& screen : screens) {
    if (width > screen.width || height > screen.height) continue;
    // Only screens that hold the whole window compete, and ShowableOnScreens guarantees one, so
    // best is never null; ties keep the first.
    if (best == nullptr || shown(screen) > shown(*best)) best = &screen;
  }
  // Width and height are copied as stored, 0 included; the one-pixel minimum only affects
  // placement.
  WindowGeometry placed = geometry;
  placed.left = Inside(geometry.left, static_cast<int>(width), best->left, best->width);
  placed.top = Inside(geometry.top, static_cast<int>(height), best->top, best->height);
  return placed;
}

}  // namespace vantrel
