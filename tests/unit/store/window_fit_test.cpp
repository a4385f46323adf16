/*
 * Checks two window-placement rules against fixed desktops. ShowableOnScreens is expected to say
 * whether a stored geometry can be used as it is. PlacedOnScreens is expected to return where the
 * window lands once moved onto a screen, or nothing. The first runs as a parameterised suite with
 * one named test per FitCase. The second loops over a local table and tags each failure with its
 * case name. Both point at the shared screen lists declared at the top instead of holding their
 * own.
 */
#include "store/window_fit.h"

#include <gtest/gtest.h>

#include <climits>

namespace vantrel {
namespace {

// A desktop of two monitors side by side: 1920 x 1080, then 1280 x 1024.
const std::vector<ScreenArea> kTwoScreens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
// The left monitor alone, as when the second one is gone; kNoScreen is a desktop with no screen at
// all.
const std::vector<ScreenArea> kLeftScreenOnly = {{0, 0, 1920, 1080}};
const std::vector<ScreenArea> kNoScreen;

// `name` becomes the generated test's name, so each one must be unique and made only of letters
// and digits, as googletest requires.
struct FitCase {
  const char* name;
  // Height comes before width: "FillsTheScreen" {0, 0, 1080, 1920} is 1080 high and 1920 wide.
  WindowGeometry geometry;  // left, top, height, width
  const std::vector<ScreenArea>* screens;
  bool showable;
};

class ShowableOnScreensTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ShowableOnScreensTest, DecidesWhetherTheStoredGeometryIsApplied) {
  EXPECT_EQ(ShowableOnScreens(GetParam().geometry, *GetParam().screens), GetParam().showable);
}

// The cases sit on the edges. "JustPastTheLastPixel" starts at left 1920, the first column beyond
// a 1920-wide screen. "WiderThanItsScreen" is 1921 wide, one more than the screen. In the INT_MAX
// cases, left plus width would not fit in an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowableOnScreensTest,
    ::testing::Values(
        FitCase{"Designed", {60, 50, 464, 877}, &kTwoScreens, true},
        FitCase{"FillsTheScreen", {0, 0, 1080, 1920}, &kTwoScreens, true},
        FitCase{"PartlyOffTheRightEdge", {1800, 100, 464, 877}, &kLeftScreenOnly, true},
        FitCase{"OnTheSecondScreen", {2000, 100, 600, 1000}, &kTwoScreens, true},
        FitCase{"OnAScreenThatIsGone", {2000, 100, 600, 1000}, &kLeftScreenOnly, false},
        FitCase{"JustPastTheLastPixel", {1920, 0, 464, 877}, &kLeftScreenOnly, false},
        FitCase{"BelowEveryScreen", {100, 1080, 464, 877}, &kTwoScreens, false},
        FitCase{"WiderThanItsScreen", {0, 0, 500, 1921}, &kLeftScreenOnly, false},
        FitCase{"HigherThanItsScreen", {0, 0, 1081, 900}, &kLeftScreenOnly, false},
        FitCase{"ThirtyThousandSquare", {0, 0, 30000, 30000}, &kTwoScreens, false},
        FitCase{"TooHighForTheSecondScreen", {2000, 0, 1050, 1000}, &kTwoScreens, false},
        FitCase{"EdgesOverflow", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, &kTwoScreens, false},
        FitCase{"RightEdgeOverflows", {INT_MAX - 100, 0, 464, 877}, &kTwoScreens, false},
        FitCase{"NoSizeAtAPlaceOnScreen", {100, 100, 0, 0}, &kLeftScreenOnly, true},
        FitCase{"NoSizeOffEveryScreen", {5000, 100, 0, 0}, &kLeftScreenOnly, false},
        FitCase{"NoScreenAtAll", {60, 50, 464, 877}, &kNoScreen, false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A place the screens show whole stays exactly; one shown in part moves onto
// the screen that shows most of it, at its size, as little as it can.
TEST(PlacedOnScreensTest, MovesAPartlyShownWindowOntoItsScreen) {
  const struct {
    const char* name;
    WindowGeometry stored;  // left, top, height, width
    const std::vector<ScreenArea>* screens;
    std::optional<WindowGeometry> placed;
  } cases[] = {
      {"shown whole", {60, 50, 464, 877}, &kTwoScreens, WindowGeometry{60, 50, 464, 877}},
      {"across both monitors", {1500, 100, 464, 877}, &kTwoScreens, WindowGeometry{1500, 100, 464, 877}},
      {"half past the right edge", {1500, 100, 464, 877}, &kLeftScreenOnly, WindowGeometry{1043, 100, 464, 877}},
      {"below the bottom edge", {100, 900, 464, 877}, &kLeftScreenOnly, WindowGeometry{100, 616, 464, 877}},
      {"above and left of the screen", {-300, -40, 464, 877}, &kLeftScreenOnly, WindowGeometry{0, 0, 464, 877}},
      {"below the shorter second monitor", {2000, 800, 464, 877}, &kTwoScreens, WindowGeometry{2000, 560, 464, 877}},
      {"mostly on the second monitor, past its bottom", {1800, 600, 464, 877}, &kTwoScreens,
       WindowGeometry{1920, 560, 464, 877}},
      {"filling the screen", {0, 0, 1080, 1920}, &kLeftScreenOnly, WindowGeometry{0, 0, 1080, 1920}},
      {"on a screen that is gone", {2000, 100, 600, 1000}, &kLeftScreenOnly, std::nullopt},
      {"too large for every screen", {0, 0, 30000, 30000}, &kTwoScreens, std::nullopt},
  };
  // Worked moves: 1920 - 877 = 1043 puts the right edge on the screen's; 1080 - 464 = 616 puts the
  // bottom on the screen's bottom. On the 1024-high second monitor, 1024 - 464 = 560.
  for (const auto& c : cases) EXPECT_EQ(PlacedOnScreens(c.stored, *c.screens), c.placed) << c.name;
}

}  // namespace
}  // namespace vantrel
