// The window is told of a read that ended with "Success!" and the board's
// stop acknowledgement, and of no other: the commands that work on a
// finished read wait for it.

#include "board/rom_read.h"

#include "board/stand_in_microcode.h"
#include "command_cycle_fixture.h"
#include "test_chips.h"

namespace vantrel {
namespace {

class RomReadSuccessTest : public CommandCycleFixture {
 protected:
  RomReadSuccessTest() {
    rig.cycle.AddTransaction(romRead);
    rig.window.onReadFinished = [this](const FinishedRead& read) {
      told.push_back(read.chip.iRomStart);
      wordsWhenTold = read.words;
      idleWhenTold = rig.cycle.IsIdle();
      EXPECT_FALSE(read.majority);
    };
    microcode.reference = {"010", "020"};  // no comparison file question
  }
  // A read of two words at 400 up to its last word.
  void ReadTwoWords() {
    rig.Command([&] { return romRead.StartROMread(fakes::ReadChip(0x400, 2, 0, 0, false, false, "33C", "1820-2105-33C"), VoltageCheck{}); });
    for (int i = 0; i < 5; ++i) rig.Receive(Bytes({2}));
    rig.Receive(Bytes({0x04, 0x00, 0x08, 0x00}));
  }

  fakes::StandInMicrocode microcode;
  RomRead romRead{rig.cycle, microcode};
  std::vector<int> told;
  std::vector<std::uint16_t> wordsWhenTold;
  bool idleWhenTold = false;
};

TEST_F(RomReadSuccessTest, ToldOnceWithTheWordsAfterTheStopIsAcknowledged) {
  ReadTwoWords();
  EXPECT_TRUE(told.empty());  // "Success!" is logged, the stop not yet acknowledged
  rig.Receive(Bytes({4}));
  rig.Ticks(2);  // the answer is taken once the line stays quiet
  EXPECT_EQ(told, std::vector<int>{0x400});
  EXPECT_EQ(wordsWhenTold, (std::vector<std::uint16_t>{0x010, 0x020}));
  EXPECT_TRUE(idleWhenTold);
}

TEST_F(RomReadSuccessTest, NotToldOfAReadThatFails) {
  ReadTwoWords();
  rig.Receive(Bytes({3}));  // a wrong end: once the line is quiet, the program sends Stop
  rig.Ticks(2);
  rig.Receive(Bytes({4}));
  ExpectIdle();
  rig.Command([&] { return romRead.StartROMread(fakes::ReadChip(0x400, 4, 0, 0, false, false, "33C", "1820-2105-33C"), VoltageCheck{}); });
  for (int i = 0; i < 5; ++i) rig.Receive(Bytes({2}));
  rig.Receive(Bytes({0x04, 0x00}));
  rig.messages.Expect(fakes::ScriptedMessages::Kind::Message);
  rig.Ticks(20);  // the board falls silent
  ExpectIdle();
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace vantrel
