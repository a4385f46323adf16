// The longer commands plug into the cycle as Transactions that own their
// reply states.

#include <set>

#include "command_cycle_fixture.h"

namespace vantrel {
namespace {

// Owns the states [first, last]; records what it was handed, and acknowledges
// a 2 by stepping to the next state, ending the command after the last.
class StepTransaction : public fakes::TestTransaction {
 public:
  // Owns the inclusive range [first, last]; the fixture gives its three instances ranges that do
  // not overlap, so each state has at most one owner.
  StepTransaction(CommandCycle& cycle, int first, int last) : TestTransaction(cycle), first_(first), last_(last) {}
  bool OwnsState(int state) const override { return state >= first_ && state <= last_; }
  // Runs on every arrival in an owned state and records the state and the whole buffer before
  // deciding anything. Only a buffer of exactly the one byte 2 moves it on: in 1100 with {2} it
  // goes to 1101 and sends 0x40, while in 1106, romRead's last state, it ends the command instead.
  // A buffer of {9} or {9, 8} leaves the state as it was.
  void OnReply() override {
    const CommandCycle& cycle = Cycle();
    seen.push_back({cycle.State(), cycle.Buffered()});
    if (cycle.Buffered() != Bytes({2})) return;
    if (cycle.State() == last_) {
      rzReset(true);
    } else {
      NextState(cycle.State() + 1);
      Out().Send(0x40);
    }
  }

  struct Seen {
    int state;
    std::string bytes;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;

 private:
  int first_;
  int last_;
};

class TransactionDispatchTest : public CommandCycleFixture {
 protected:
  // rig belongs to the base fixture, and the three members below are built before this body runs,
  // so both the cycle they name and the objects added here already exist.
  TransactionDispatchTest() {
    rig.cycle.AddTransaction(flash);
    rig.cycle.AddTransaction(romRead);
    rig.cycle.AddTransaction(ramTest);
  }
  // 1107 lies in none of these ranges, which the unowned-state test relies on.
  StepTransaction flash{rig.cycle, 100, 111};
  StepTransaction romRead{rig.cycle, 1100, 1106};
  StepTransaction ramTest{rig.cycle, 1120, 1125};
};

TEST_F(TransactionDispatchTest, RepliesGoToTheTransactionThatOwnsTheState) {
  // Two 2s step romRead from 1100 to 1102, so the command is still running after sending its code
  // and one 0x40 per step.
  rig.Command([&] { return rig.steps.Begin(cmdROMrd, 1100, "Cmd: Read ROM..."); });
  rig.Receive(Bytes({2}));
  rig.Receive(Bytes({2}));

  using Seen = StepTransaction::Seen;
  EXPECT_EQ(romRead.seen, (std::vector<Seen>{{1100, Bytes({2})}, {1101, Bytes({2})}}));
  EXPECT_TRUE(flash.seen.empty());
  EXPECT_TRUE(ramTest.seen.empty());
  ExpectRunning(1102);
  EXPECT_EQ(rig.port.sent, Bytes({cmdROMrd, 0x40, 0x40}));
}

TEST_F(TransactionDispatchTest, ATransactionSeesTheBufferGrowUntilItsReplyIsComplete) {
  // Neither {9} nor {9, 8} is the reply 2, so flash is handed the buffer twice in state 100, and
  // the second time it still holds the first byte.
  rig.Command([&] { return rig.steps.Begin(cmdBoot, 100, ""); });
  rig.Receive(Bytes({9}));
  rig.Receive(Bytes({8}));
  using Seen = StepTransaction::Seen;
  EXPECT_EQ(flash.seen, (std::vector<Seen>{{100, Bytes({9})}, {100, Bytes({9, 8})}}));
}

TEST_F(TransactionDispatchTest, ATransactionEndsTheCommandThroughTheCycle) {
  // 1125 is ramTest's last state, so one 2 ends the command, and Ticks returning 0 shows nothing
  // was left for the time-out to end.
  rig.Command([&] { return rig.steps.Begin(cmdDATAchk, 1125, "Cmd: Check Data..."); });
  rig.Receive(Bytes({2}));
  ExpectIdle();
  EXPECT_EQ(rig.Ticks(20), 0);
}

TEST_F(TransactionDispatchTest, EmptyArrivalsAndUnownedStatesReachNoOne) {
  rig.Command([&] { return rig.steps.Begin(cmdROMrd, 1100, ""); });
  // An empty arrival is handed to no transaction, even though romRead owns 1100.
  rig.Receive("");
  rig.Command([&] { return rig.steps.Begin(cmdROMrd, 1107, ""); });
  // In 1107, owned by none, the 2 stays in the buffer and only the time-out ends the command.
  rig.Receive(Bytes({2}));
  EXPECT_TRUE(romRead.seen.empty());
  ExpectRunning(1107);
  EXPECT_EQ(rig.cycle.Buffered(), Bytes({2}));

  rig.messages.Expect(fakes::ScriptedMessages::Kind::Message);
  EXPECT_EQ(rig.Ticks(20), kTimeOutTicks);
  ExpectIdle();
}

// A transaction that claims every state never takes idle, PC Connect or Stop.
class Greedy : public Transaction {
 public:
  explicit Greedy(CommandCycle& cycle) : Transaction(cycle) {}
  bool OwnsState(int) const override { return true; }
  void OnReply() override { states.insert(Cycle().State()); }
  std::set<int> states;
};

TEST(TransactionDispatch, TheCyclesOwnStatesCannotBeTakenOver) {
  fakes::BoardRig rig;
  Greedy greedy(rig.cycle);
  rig.cycle.AddTransaction(greedy);

  // Replies in idle, in PC Connect and in Stop go to the cycle itself, so only 1100 reaches
  // greedy; the logged version 2 shows that the cycle handled the {1, 2} reply.
  rig.Receive("idle");
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.Receive(Bytes({1, 2}));
  rig.Command([&] { return rig.cycle.stopButtClick(); });
  rig.Receive(Bytes({4}));
  rig.Command([&] { return rig.steps.Begin(cmdROMrd, 1100, ""); });
  rig.Receive(Bytes({2}));

  EXPECT_EQ(greedy.states, std::set<int>{1100});
  EXPECT_EQ(rig.log.lines.at(2), "Software Version         = 2");
}

}  // namespace
}  // namespace vantrel
