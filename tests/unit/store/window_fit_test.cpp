#include "store/window_fit.h"

#include <gtest/gtest.h>

#include <climits>

namespace vantrel {
namespace {

// A desktop of two monitors side by side: 1920 x 1080, then 1280 x 1024.
const std::vector<ScreenArea> kTwoScreens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
const std::vector<ScreenArea> kLeftScreenOnly = {{0, 0, 1920, 1080}};
const std::vector<ScreenArea> kNoScreen;

struct FitCase {
  const char* name;
  WindowGeometry geometry;  // left, top, height, width
  const std::vector<ScreenArea>* screens;
  bool showable;
};

class ShowableOnScreensTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ShowableOnScreensTest, DecidesWhetherTheStoredGeometryIsApplied) {
  EXPECT_EQ(ShowableOnScreens(GetParam().geometry, *GetParam().screens), GetParam().showable);
}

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

}  // namespace
}  // namespace vantrel
