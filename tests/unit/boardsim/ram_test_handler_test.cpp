// The simulated board's RAM test: parameters, the status bytes of both passes
// with the registers it is told to fail, its end, and its faults.

#include "boardsim/ram_test.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boardsim/board.h"

namespace vantrel::boardsim {
namespace {

// Every fault string must be accepted by AddFault, whose std::nullopt result the test expects; a
// refused one fails the calling test, though the settings are still returned.
BoardSettings WithFailing(std::set<int> failing, const std::vector<std::string>& faults = {}) {
  BoardSettings settings;
  settings.failingRegisters = std::move(failing);
  for (const std::string& fault : faults) EXPECT_EQ(AddFault(fault, settings.faults), std::nullopt);
  return settings;
}

// Both passes over registers 0..last, with `failing` (numbers within the bank)
// reading back wrong, and the end mark.
Bytes Passes(int last, const std::set<int>& failing = {}) {
  // Each pass is the marker byte 0xF0|n for every register, then the read-back byte n with bit
  // 0x80 set for a failing one; Passes(15, {3, 12}) gives F0..FF, then 00 01 02 83 ... 8C ...,
  // twice over, then 0xC0, 65 bytes in all.
  Bytes bytes;
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 0; n <= last; ++n) bytes.push_back(static_cast<std::uint8_t>(0xF0 | n));
    for (int n = 0; n <= last; ++n) bytes.push_back(static_cast<std::uint8_t>((failing.count(n) ? 0x80 : 0) | n));
  }
  bytes.push_back(0xC0);
  return bytes;
}

TEST(RamTestHandlerTest, AWholeTestAcknowledgesEachParameterRunsBothPassesAndEndsOnStop) {
  Board board;
  EXPECT_EQ(board.Receive(kRamTestCode).AllBytes(), Bytes({3}));
  EXPECT_EQ(board.Receive(0x10).AllBytes(), Bytes({3}));
  EXPECT_EQ(board.Receive(0).AllBytes(), Bytes({3}));
  // The third parameter completes the command: its response holds the last acknowledgement alone,
  // then a second write carrying kStreamSettle and both passes.
  const Response passes = board.Receive(0x10);
  ASSERT_EQ(passes.writes.size(), 2u);
  EXPECT_EQ(passes.writes[0], (Write{{}, {3}}));
  EXPECT_EQ(passes.writes[1], (Write{kStreamSettle, Passes(15), true}));
  // The test stays running after its passes until the stop code, which the board answers with 4.
  EXPECT_FALSE(board.Idle());
  EXPECT_EQ(board.Receive(kStopCode).AllBytes(), Bytes({4}));
  EXPECT_TRUE(board.Idle());
  EXPECT_TRUE(board.Unexpected().empty());
}

TEST(RamTestHandlerTest, TheFailingRegistersOfTheTestedBankReadBackWrongInBothPasses) {
  struct Case {
    std::uint8_t ramStart;
    bool reduced;
    Bytes passes;
  };
  // These are numbers of the whole register space. The bank from 0x10 holds 0x13 and 0x1C,
  // numbered 3 and 12 within it. The bank from 0x20 holds 0x25, numbered 5. The bank from 0x00
  // holds none of them.
  const std::set<int> failing{0x13, 0x1C, 0x25};
  const Case cases[] = {
      {0x10, false, Passes(15, {3, 12})},
      {0x18, false, Passes(15, {3, 12})},  // any register of the bank tests the bank
      {0x10, true, Passes(8, {3})},        // register 12 lies beyond a reduced test
      {0x20, true, Passes(8, {5})},
      {0x00, false, Passes(15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("RAM start " + std::to_string(c.ramStart) + (c.reduced ? ", reduced" : ""));
    Board board(WithFailing(failing));
    // The command and its first two parameters go in one arrival; only the last parameter's
    // response carries the passes.
    board.Receive(Bytes{kRamTestCode, c.ramStart, static_cast<std::uint8_t>(c.reduced)});
    EXPECT_EQ(board.Receive(0x10).writes.back().bytes, c.passes);
  }
}

// The command byte is offset 0, so the flag after the RAM start is reported at offset 2.
TEST(RamTestHandlerTest, AReducedFlagOtherThanZeroOrOneIsReported) {
  Board board;
  board.Receive(Bytes{kRamTestCode, 0x10, 2});
  ASSERT_EQ(board.Unexpected().size(), 1u);
  EXPECT_EQ(board.Unexpected()[0].Describe(),
            "unexpected byte 0x02 (2) at offset 2 during RAM test, awaiting the reduced-test flag (0 or 1)");
}

TEST(RamTestHandlerTest, EachFaultOfATestShowsWhereItIsMeant) {
  const Bytes parameters{0x10, 0, 0x10};
  // wrong-ack=N gives N right acknowledgements, then kWrongAcknowledgement in place of the next,
  // and drops the test; step 0 spoils the command's own reply.
  for (int step = 0; step <= 3; ++step) {
    SCOPED_TRACE("wrong-ack=" + std::to_string(step));
    Board board(WithFailing({}, {"wrong-ack=" + std::to_string(step)}));
    Bytes sent = board.Receive(kRamTestCode).AllBytes();
    for (std::uint8_t byte : parameters) {
      // A dropped test leaves the board idle, so the remaining parameters are not sent.
      if (board.Idle()) break;
      const Bytes reply = board.Receive(byte).AllBytes();
      sent.insert(sent.end(), reply.begin(), reply.end());
    }
    // Step 2, for one, expects {3, 3, kWrongAcknowledgement}.
    Bytes expected(static_cast<std::size_t>(step), 3);
    expected.push_back(kWrongAcknowledgement);
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(board.Idle());
  }
  {
    SCOPED_TRACE("stall-after=5");
    Board board(WithFailing({}, {"stall-after=5"}));
    board.Receive(Bytes{kRamTestCode, 0x10, 0});
    // stall-after=5 stops the stream after five bytes, the first five markers of the first pass.
    // The board then answers nothing, not even the stop code.
    EXPECT_EQ(board.Receive(0x10).writes.back().bytes, Bytes({0xF0, 0xF1, 0xF2, 0xF3, 0xF4}));
    EXPECT_TRUE(board.Receive(kStopCode).Empty());
  }
  {
    SCOPED_TRACE("wrong-final=0x55");
    Board board(WithFailing({}, {"wrong-final=0x55"}));
    // The four bytes in one arrival start the test; wrong-final makes the board answer the stop
    // with the given byte instead of 4.
    board.Receive(Bytes{kRamTestCode, 0x10, 0, 0x10});
    EXPECT_EQ(board.Receive(kStopCode).AllBytes(), Bytes({0x55}));
    EXPECT_TRUE(board.Idle());
  }
  {
    SCOPED_TRACE("endless-stream");
    Board board(WithFailing({}, {"endless-stream"}));
    board.Receive(Bytes{kRamTestCode, 0x10, 0});
    // endless-stream streams both passes without the end mark, and each MoreStream gives the same
    // bytes again.
    Bytes passes = Passes(15);
    passes.pop_back();  // never complete
    EXPECT_EQ(board.Receive(0x10).writes.back().bytes, passes);
    EXPECT_EQ(board.MoreStream().AllBytes(), passes);
    EXPECT_TRUE(board.Receive(kStopCode).Empty());  // heard, and tested on
    EXPECT_EQ(board.MoreStream().AllBytes(), passes);
    // The ignored stop is not reported as unexpected either.
    EXPECT_TRUE(board.Unexpected().empty());
  }
}

}  // namespace
}  // namespace vantrel::boardsim
