#pragma once
// The fixture of the board protocol tests: a rig whose unexpected dialogs fail
// the test, and short ways to write bytes and read the log.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../../support/unexpected_box_failure.h"
#include "board/board_fakes.h"

namespace vantrel {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

class CommandCycleFixture : public ::testing::Test {
 protected:
  CommandCycleFixture() {
    fakes::FailTestOnUnexpectedBox(rig.messages);
  }

  // The log lines written since the test started counting with MarkLog.
  void MarkLog() { mark_ = rig.log.lines.size(); }
  std::vector<std::string> NewLines() const {
    return {rig.log.lines.begin() + static_cast<std::ptrdiff_t>(mark_), rig.log.lines.end()};
  }

  void ExpectIdle() {
    EXPECT_EQ(rig.cycle.State(), kStateIdle);
    EXPECT_TRUE(rig.window.panelEnabled);
    EXPECT_FALSE(rig.window.timerEnabled);
    EXPECT_TRUE(rig.cycle.Buffered().empty());
  }
  void ExpectRunning(int state) {
    EXPECT_EQ(rig.cycle.State(), state);
    EXPECT_FALSE(rig.window.panelEnabled);
    EXPECT_TRUE(rig.window.timerEnabled);
  }

  fakes::BoardRig rig;

 private:
  std::size_t mark_ = 0;
};

inline constexpr const char* kNotResponding =
    "ERROR: The board is not responding\r\r"
    "Make sure the board is turned on, and try [PC Connect]\r\r"
    "Otherwise turn the board off and back on after a few seconds to reset it";

}  // namespace vantrel
