// The simulated board without faults: PC Connect, Stop, bytes it does not
// expect, and commands plugged in beside the built-in ones.

#include "boardsim/board.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boardsim/pc_connect.h"

namespace vantrel::boardsim {
namespace {

// Joins every write of a response into one sequence, for tests that do not care how the reply was
// split.
Bytes Sent(const Response& response) { return response.AllBytes(); }

TEST(BoardTest, PcConnectAnswersOneThenTheVersionInOneWrite) {
  // 0 and 255 are the ends of the byte range. Each version comes back after the 1 in a single
  // write with no pause, and the board stays idle.
  for (int version : {0, 23, 255}) {
    SCOPED_TRACE("version " + std::to_string(version));
    BoardSettings settings;
    settings.version = static_cast<std::uint8_t>(version);
    Board board(settings);
    const Response response = board.Receive(kPcConnectCode);
    ASSERT_EQ(response.writes.size(), 1u);
    EXPECT_EQ(response.writes[0].bytes, Bytes({1, static_cast<std::uint8_t>(version)}));
    EXPECT_EQ(response.writes[0].pauseBefore.count(), 0);
    EXPECT_FALSE(response.hangUp);
    EXPECT_TRUE(board.Idle());
  }
}

TEST(BoardTest, StopIsAnsweredWithFourAndLeavesTheBoardIdle) {
  Board board;
  // Stop while idle records nothing as unexpected.
  EXPECT_EQ(Sent(board.Receive(kStopCode)), Bytes({4}));
  EXPECT_TRUE(board.Idle());
  EXPECT_TRUE(board.Unexpected().empty());
}

TEST(BoardTest, EveryCommandInOneArrivalIsAnsweredInTurn) {
  Board board;
  // Three codes in one arrival give three writes: 1, 4, 1 become 1, version, 4, 1, version.
  const Response response = board.Receive(Bytes{1, 4, 1});
  ASSERT_EQ(response.writes.size(), 3u);
  EXPECT_EQ(Sent(response), Bytes({1, kDefaultVersion, 4, 1, kDefaultVersion}));
}

TEST(BoardTest, BytesItDoesNotExpectAreRecordedAndNeverAnswered) {
  struct Case {
    std::uint8_t value;
    const char* report;
  };
  const Case cases[] = {
      {0x05, "unexpected byte 0x05 (5) at offset 1 while idle"},
      {0x41, "unexpected byte 0x41 (65) at offset 1 while idle"},
      {0xFF, "unexpected byte 0xFF (255) at offset 1 while idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    Board board;
    // Sending Stop first puts the test byte at offset 1, since offsets count every byte the board
    // has received.
    board.Receive(kStopCode);
    EXPECT_TRUE(board.Receive(c.value).Empty());
    ASSERT_EQ(board.Unexpected().size(), 1u);
    EXPECT_EQ(board.Unexpected()[0].Describe(), c.report);
    EXPECT_TRUE(board.Idle());
    // The board carries on.
    EXPECT_EQ(Sent(board.Receive(kPcConnectCode)), Bytes({1, kDefaultVersion}));
  }
}

TEST(BoardTest, KeepsEveryByteReceivedInOrder) {
  Board board;
  // 0x99 lands at offset 1 and 5 at offset 4. The 4 and 1 between them are Stop and PC Connect, so
  // only two bytes are recorded as unexpected, while Received keeps all five.
  board.Receive(Bytes{1, 0x99});
  board.Receive(std::string_view("\x04\x01", 2));
  board.Receive(0x05);
  EXPECT_EQ(board.Received(), Bytes({1, 0x99, 4, 1, 5}));
  ASSERT_EQ(board.Unexpected().size(), 2u);
  EXPECT_EQ(board.Unexpected()[0].offset, 1u);
  EXPECT_EQ(board.Unexpected()[1].offset, 4u);
}

// A command that takes one parameter byte after its code and echoes it,
// standing in for the longer commands that plug in the same way.
class EchoOneByte final : public CommandHandler {
 public:
  std::string Name() const override { return "Echo"; }
  std::string Describe() const override { return "Echo, awaiting its parameter"; }
  // Starting answers the code and keeps the command running, so the board hands it the bytes that
  // follow.
  Step Start() override { return {{0x20}, Step::Outcome::Running}; }
  Step Receive(std::uint8_t byte) override {
    // Refusing the Stop code lets the board answer it as its own Stop: the Stop test below shows
    // this command ending with 4 and nothing recorded.
    if (byte == kStopCode) return {{}, Step::Outcome::NotExpected};
    return {{byte}, Step::Outcome::Finished};
  }
};

TEST(BoardTest, APluggedInCommandGetsTheBytesThatFollowItsCode) {
  Board board;
  board.AddCommand(0x20, std::make_unique<EchoOneByte>());
  EXPECT_EQ(Sent(board.Receive(0x20)), Bytes({0x20}));
  EXPECT_FALSE(board.Idle());
  // 1 is the parameter here, not PC Connect.
  EXPECT_EQ(Sent(board.Receive(1)), Bytes({1}));
  EXPECT_TRUE(board.Idle());
}

TEST(BoardTest, StopEndsARunningCommandThatHasNoUseForIt) {
  Board board;
  board.AddCommand(0x20, std::make_unique<EchoOneByte>());
  board.Receive(0x20);
  EXPECT_EQ(Sent(board.Receive(kStopCode)), Bytes({4}));
  EXPECT_TRUE(board.Idle());
  EXPECT_TRUE(board.Unexpected().empty());
}

TEST(BoardTest, ACommandEndsWhenTheClientLeaves) {
  Board board;
  board.AddCommand(0x20, std::make_unique<EchoOneByte>());
  board.Receive(0x20);
  // ClientLeft drops the running command, so the board is idle before any byte of the next client
  // arrives.
  board.ClientLeft();
  EXPECT_TRUE(board.Idle());
  // The next client's 1 is PC Connect again, not the old command's parameter.
  EXPECT_EQ(Sent(board.Receive(1)), Bytes({1, kDefaultVersion}));
}

TEST(BoardTest, AByteARunningCommandRefusesIsReportedWithWhatTheCommandAwaits) {
  class RefusesAll final : public CommandHandler {
   public:
    std::string Name() const override { return "Refuser"; }
    Step Start() override { return {{0x21}, Step::Outcome::Running}; }
    Step Receive(std::uint8_t) override { return {{}, Step::Outcome::NotExpected}; }
  };
  Board board;
  board.AddCommand(0x21, std::make_unique<RefusesAll>());
  board.Receive(0x21);
  // A refused byte other than Stop is recorded with the command's Name, and the command keeps
  // running.
  EXPECT_TRUE(board.Receive(0x07).Empty());
  ASSERT_EQ(board.Unexpected().size(), 1u);
  EXPECT_EQ(board.Unexpected()[0].Describe(), "unexpected byte 0x07 (7) at offset 1 during Refuser");
  EXPECT_FALSE(board.Idle());  // still waiting for its own bytes
}

}  // namespace
}  // namespace vantrel::boardsim
