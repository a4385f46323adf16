#pragma once
// Whether a stored window geometry can be shown as it stands on the screens
// there are now. A monitor unplugged since, a hand-edited or damaged settings
// file, or numbers near the limit of an int would otherwise give a window
// nobody can reach, one of gigabytes, or edges that overflow and are saved
// back as nonsense.

#include <optional>
#include <vector>

#include "store/settings.h"

namespace vantrel {

// A screen's area in the desktop's pixels.
struct ScreenArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// True when the window's right and bottom edges are numbers the window can
// hold, and the window overlaps a screen that is at least as wide and as high
// as it. A size of 0 counts as one pixel: the window's minimum size gives it
// its real size, at the stored place.
bool ShowableOnScreens(const WindowGeometry& geometry, const std::vector<ScreenArea>& screens);

// Where a stored window opens: as stored when the screens show all of it; at
// its size, moved onto the screen that shows most of it, when they show only
// part (a laptop after a wider monitor); nothing when it is not showable at
// all, and the window opens as at a first start.
std::optional<WindowGeometry> PlacedOnScreens(const WindowGeometry& geometry, const std::vector<ScreenArea>& screens);

}  // namespace vantrel
