// The board link gives its effects as values: a read's start in order, and
// boxes that the driver shows only once the step that asked has returned,
// with the command waiting in its question state meanwhile.

#include <deque>
#include <functional>

#include "board/rom_read.h"
#include "board/stand_in_microcode.h"
#include "command_cycle_fixture.h"
#include "test_chips.h"

namespace vantrel {
namespace {

using Kind = Effect::Kind;
using fakes::ScriptedMessages;

std::vector<Kind> KindsOf(const Effects& effects) {
  std::vector<Kind> kinds;
  for (const Effect& effect : effects) kinds.push_back(effect.kind);
  return kinds;
}

// A rig whose boxes wait in a queue, as the window posts them to its event
// loop, until the test lets the loop run.
class PostedBoxesTest : public ::testing::Test {
 protected:
  PostedBoxesTest() {
    fakes::FailTestOnUnexpectedBox(messages);
    cycle.AddTransaction(romRead);
    port.open = true;
  }
  // The event loop's next pass: every box posted so far opens, in order.
  void RunPosted() {
    while (!posted.empty()) {
      std::function<void()> show = std::move(posted.front());
      posted.pop_front();
      show();
    }
  }
  void Ticks(int count) {
    for (int i = 0; i < count && window.timerEnabled; ++i) driver.Tick();
  }
  // A read of two words at 400 up to the board's answer to the stop.
  void ReadTwoWords() {
    driver.Run([&] {
      return romRead.StartROMread(fakes::ReadChip(0x400, 2, 0, 0, false, false, "33C", "1820-2105-33C"),
                                  VoltageCheck{});
    });
    for (int i = 0; i < 5; ++i) driver.Received(Bytes({2}));
    driver.Received(Bytes({0x04, 0x00, 0x08, 0x00, 0x04}));
  }

  fakes::FakePort port;
  fakes::FakeLog log;
  ScriptedMessages messages;
  fakes::FakeWindow window;
  CommandCycle cycle;
  PortSelection ports{cycle};
  std::deque<std::function<void()>> posted;
  BoardDriver driver{cycle, ports, port, log, messages, window,
                     [this](std::function<void()> show) { posted.push_back(std::move(show)); }};
  fakes::StandInMicrocode microcode;
  RomRead romRead{cycle, microcode};
};

TEST(EffectsOutTest, AReadStartsWithItsLinkLineThenTheCommandInOrder) {
  CommandCycle cycle;
  fakes::StandInMicrocode microcode;
  RomRead romRead{cycle, microcode};
  cycle.AddTransaction(romRead);
  cycle.TellPort(true, 1, "");

  const Effects effects =
      romRead.StartROMread(fakes::ReadChip(0x400, 2, 0, 0, false, false, "67", ""), VoltageCheck{});

  EXPECT_EQ(KindsOf(effects), (std::vector<Kind>{Kind::kLine, Kind::kPanel, Kind::kProgressPosition, Kind::kLine,
                                                 Kind::kFlushInput, Kind::kSend, Kind::kTimerInterval, Kind::kTimer}));
  EXPECT_EQ(LinesOf(effects), (std::vector<std::string>{"Phi voltage link in the GND position", "Cmd: Read ROM..."}));
  EXPECT_EQ(effects.List()[5].text, Bytes({cmdROMrd}));
  EXPECT_EQ(cycle.State(), 1100);
}

TEST(EffectsOutTest, APortClosedWithoutReopenGivesOnlyItsLine) {
  CommandCycle cycle;
  const Effects effects = cycle.modeButtClick();
  EXPECT_EQ(LinesOf(effects), std::vector<std::string>{kPortNotActive});
  EXPECT_EQ(effects.List().size(), 1u);
  EXPECT_TRUE(cycle.IsIdle());
}

TEST_F(PostedBoxesTest, TheTimeOutMessageOpensAfterTheTickHasReturned) {
  driver.Run([&] { return cycle.modeButtClick(); });
  Ticks(kTimeOutTicks);

  // The tick has ended the command; the box waits for the event loop.
  EXPECT_TRUE(cycle.IsIdle());
  EXPECT_TRUE(window.panelEnabled);
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_EQ(posted.size(), 1u);

  messages.Expect(ScriptedMessages::Kind::Message);
  RunPosted();
  EXPECT_EQ(messages.shown, std::vector<std::string>{kNotResponding});
}

TEST_F(PostedBoxesTest, TheComparisonQuestionIsAnsweredLaterAndBytesMeanwhileAreDropped) {
  ReadTwoWords();
  Ticks(kQuietTicks);  // the stop's answer is judged, the read has succeeded
  ASSERT_TRUE(cycle.IsIdle());
  ASSERT_EQ(posted.size(), 1u);  // the question, not yet open
  EXPECT_TRUE(microcode.created.empty());

  // The board talks while the question waits: idle, outside developer mode,
  // the bytes are dropped and no command starts.
  const std::size_t linesBefore = log.lines.size();
  driver.Received(Bytes({0x55, 0x66}));
  EXPECT_EQ(log.lines.size(), linesBefore);
  EXPECT_TRUE(cycle.Buffered().empty());

  messages.Expect(ScriptedMessages::Kind::YesNo, true);
  RunPosted();
  EXPECT_EQ(messages.shown, std::vector<std::string>{kCreateComparisonQuestion});
  EXPECT_EQ(microcode.created, (std::vector<std::vector<std::uint16_t>>{{0x010, 0x020}}));
}

TEST_F(PostedBoxesTest, AReadWithoutComparisonDataWaitsForItsQuestion) {
  microcode.prepareResult = ReadPreparation::kAsk;
  driver.Run([&] {
    return romRead.StartROMread(fakes::ReadChip(0x400, 2, 0, 0, false, false, "67", ""), VoltageCheck{});
  });
  EXPECT_TRUE(port.sent.empty());
  EXPECT_TRUE(cycle.IsIdle());

  messages.Expect(ScriptedMessages::Kind::YesNo, true);
  RunPosted();
  EXPECT_EQ(messages.shown, std::vector<std::string>{kComparisonMissingRead});
  EXPECT_EQ(port.sent, Bytes({cmdROMrd}));
  EXPECT_EQ(cycle.State(), 1100);
}

}  // namespace
}  // namespace vantrel
