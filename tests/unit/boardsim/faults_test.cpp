// Faults by name: what each does to the board's replies, how they are typed,
// and that a seed repeats a run exactly.

#include "boardsim/faults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "boardsim/board.h"

namespace vantrel::boardsim {
namespace {

using std::chrono::milliseconds;

// Version byte the board sends second in its PC Connect reply.
constexpr std::uint8_t kVersion = 23;

// Any fault text that AddFault refuses fails the test, showing the text and its message.
FaultSettings Faults(const std::vector<std::string>& texts) {
  FaultSettings faults;
  for (const std::string& text : texts) {
    const auto error = AddFault(text, faults);
    EXPECT_FALSE(error) << text << ": " << *error;
  }
  return faults;
}

// Seed defaults to 1, so tests that do not vary the seed still get a fixed draw.
Board BoardWith(const std::vector<std::string>& faults, std::uint64_t seed = 1) {
  BoardSettings settings;
  settings.version = kVersion;
  settings.faults = Faults(faults);
  settings.seed = seed;
  return Board(settings);
}

// Starts from default FaultSettings and applies only the lambda's change, so each expected value
// differs from the default just in the named fields.
template <typename Change>
FaultSettings With(Change change) {
  FaultSettings faults;
  change(faults);
  return faults;
}

// Byte 1 is PC Connect, normally answered {1, version}, and byte 4 is stop, answered {4}; each
// Response lists writes as {pause, bytes}, and a true after them marks a hang-up.
TEST(FaultTest, EachFaultShapesTheRepliesToPcConnectAndStop) {
  struct Case {
    std::vector<std::string> faults;
    Response pcConnect;
    Response stop;
  };
  const Case cases[] = {
      {{}, {{{{}, {1, kVersion}}}}, {{{{}, {4}}}}},
      {{"silence"}, {}, {}},
      {{"wrong-first-byte=7"}, {{{{}, {7, kVersion}}}}, {{{{}, {4}}}}},
      {{"split-reply=250"}, {{{{}, {1}}, {milliseconds(250), {kVersion}}}}, {{{{}, {4}}}}},
      {{"split-reply"}, {{{{}, {1}}, {kDefaultSplitGap, {kVersion}}}}, {{{{}, {4}}}}},
      {{"double-reply"}, {{{{}, {1, kVersion, 1, kVersion}}}}, {{{{}, {4, 4}}}}},
      {{"hangup-after=3"}, {{{{}, {1, kVersion}}}}, {{{{}, {4}}}, true}},
      {{"hangup-after=2"}, {{{{}, {1, kVersion}}}, true}, {}},
      {{"hangup-after=1"}, {{{{}, {1}}}, true}, {}},
      {{"hangup-after=0"}, {{}, true}, {}},
      {{"double-reply", "hangup-after=3"}, {{{{}, {1, kVersion, 1}}}, true}, {}},
      {{"wrong-first-byte=0", "double-reply"}, {{{{}, {0, kVersion, 0, kVersion}}}}, {{{{}, {4, 4}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DescribeFaults(Faults(c.faults)));
    Board board = BoardWith(c.faults);
    EXPECT_EQ(board.Receive(1), c.pcConnect);
    EXPECT_EQ(board.Receive(4), c.stop);
    // Received records every byte heard, whether or not the board answered it.
    EXPECT_EQ(board.Received(), Bytes({1, 4}));  // heard, answered or not
    EXPECT_TRUE(board.Unexpected().empty());
  }
}

TEST(FaultTest, AHungUpBoardSendsNothingMore) {
  Board board = BoardWith({"hangup-after=1"});
  board.Receive(1);
  EXPECT_TRUE(board.HungUp());
  // After hanging up, further input gets an empty response and the sent-byte count stays at 1.
  EXPECT_TRUE(board.Receive(Bytes{1, 4}).Empty());
  EXPECT_EQ(board.BytesSent(), 1u);
}

// Without a value, the wrong first byte is drawn from the seeded generator and never equals the
// right one, 1.
TEST(FaultTest, ADrawnWrongFirstByteIsNeverTheRightOne) {
  std::set<std::uint8_t> seen;
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    Board board = BoardWith({"wrong-first-byte"}, seed);
    for (int query = 0; query < 5; ++query) {
      const Bytes reply = board.Receive(1).AllBytes();
      ASSERT_EQ(reply.size(), 2u);
      ASSERT_NE(reply[0], 1) << "seed " << seed;
      EXPECT_EQ(reply[1], kVersion);
      seen.insert(reply[0]);
    }
  }
  // More than 100 distinct values across 1000 replies shows the draw is spread out rather than
  // stuck.
  EXPECT_GT(seen.size(), 100u);  // spread over the wrong values, not one of them
}

// Every answer of a run, written out, to compare runs.
std::string Transcript(std::uint64_t seed) {
  Board board = BoardWith({"wrong-first-byte", "split-reply=40", "double-reply"}, seed);
  std::ostringstream text;
  for (int query = 0; query < 20; ++query) {
    for (const Write& write : board.Receive(query % 3 == 2 ? 4 : 1).writes) {
      text << write.pauseBefore.count() << ':';
      for (std::uint8_t byte : write.bytes) text << ' ' << static_cast<int>(byte);
      text << '\n';
    }
  }
  return text.str();
}

TEST(FaultTest, TheSameSeedRepeatsARunAndAnotherSeedChangesIt) {
  // For the largest seed, seed + 1 wraps to 0 in unsigned arithmetic, so the check still compares
  // two different seeds.
  for (std::uint64_t seed : {0ull, 7ull, 123456789ull, 18446744073709551615ull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(Transcript(seed), Transcript(seed));
    EXPECT_NE(Transcript(seed), Transcript(seed + 1));
  }
}

// The cut can fall after byte 1, 2 or 3, but never before the first byte or after the last; over
// 50 seeds all three places turn up and no byte is lost.
TEST(FaultTest, ASplitLongReplyIsCutSomewhereInsideIt) {
  // A doubled PC Connect reply has four bytes, so the cut has three places.
  std::set<std::size_t> cuts;
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    const Response response = BoardWith({"double-reply", "split-reply=5"}, seed).Receive(1);
    ASSERT_EQ(response.writes.size(), 2u);
    EXPECT_EQ(response.AllBytes(), Bytes({1, kVersion, 1, kVersion}));
    cuts.insert(response.writes[0].bytes.size());
  }
  EXPECT_EQ(cuts, (std::set<std::size_t>{1, 2, 3}));
}

// Each text must parse to exactly the expected settings, and DescribeFaults must write them out in
// a form AddFault parses back to the same value.
TEST(FaultTest, FaultsAreTypedByNameWithTheirValues) {
  struct Case {
    const char* text;
    FaultSettings expected;
  };
  const Case cases[] = {
      {"silence", With([](FaultSettings& f) { f.silence = true; })},
      {"wrong-first-byte", With([](FaultSettings& f) { f.wrongFirstByte = true; })},
      {"wrong-first-byte=0x80", With([](FaultSettings& f) { f.wrongFirstByte = true; f.wrongFirstByteValue = 0x80; })},
      {"wrong-first-byte=255", With([](FaultSettings& f) { f.wrongFirstByte = true; f.wrongFirstByteValue = 255; })},
      {"split-reply", With([](FaultSettings& f) { f.splitReplyGap = kDefaultSplitGap; })},
      {"split-reply=0", With([](FaultSettings& f) { f.splitReplyGap = milliseconds(0); })},
      {"split-reply=1500", With([](FaultSettings& f) { f.splitReplyGap = milliseconds(1500); })},
      {"double-reply", With([](FaultSettings& f) { f.doubleReply = true; })},
      {"hangup-after=0", With([](FaultSettings& f) { f.hangUpAfterBytes = 0; })},
      {"hangup-after=12", With([](FaultSettings& f) { f.hangUpAfterBytes = 12; })},
      {"wrong-ack=0", With([](FaultSettings& f) { f.wrongAckAtStep = 0; })},
      {"wrong-ack=4", With([](FaultSettings& f) { f.wrongAckAtStep = 4; })},
      {"stall-after=0", With([](FaultSettings& f) { f.stallAfterItems = 0; })},
      {"stall-after=512", With([](FaultSettings& f) { f.stallAfterItems = 512; })},
      {"wrong-final=0x07", With([](FaultSettings& f) { f.wrongFinalByte = 7; })},
      {"endless-stream", With([](FaultSettings& f) { f.endlessStream = true; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FaultSettings faults;
    EXPECT_EQ(AddFault(c.text, faults), std::nullopt);
    EXPECT_EQ(faults, c.expected);
    // As described, the fault reads back the same.
    FaultSettings again;
    EXPECT_EQ(AddFault(DescribeFaults(faults), again), std::nullopt);
    EXPECT_EQ(again, faults);
  }
}

// Only the start of each message is compared, so a message may carry more text after it, as the
// full list of faults after "unknown fault".
TEST(FaultTest, AMistypedFaultIsExplained) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"silent", "unknown fault \"silent\"; the faults are silence, wrong-first-byte[=BYTE], "
                 "split-reply[=MS], double-reply, hangup-after=N, wrong-ack=STEP, stall-after=N, wrong-final=BYTE, silent-final or endless-stream"},
      {"", "unknown fault \"\""},
      {"silence=1", "the fault \"silence\" takes no value"},
      {"double-reply=2", "the fault \"double-reply\" takes no value"},
      {"wrong-first-byte=256", "the fault wrong-first-byte takes a byte value from 0 to 255, not \"256\""},
      {"wrong-first-byte=", "the fault wrong-first-byte takes a byte value from 0 to 255, not \"\""},
      {"split-reply=-5", "the fault split-reply takes a gap in milliseconds from 0 to 60000, not \"-5\""},
      {"split-reply=60001", "the fault split-reply takes a gap in milliseconds from 0 to 60000, not \"60001\""},
      {"hangup-after", "the fault hangup-after needs a number of bytes, as in hangup-after=3"},
      {"hangup-after=x", "the fault hangup-after needs a number of bytes, as in hangup-after=3"},
      {"wrong-ack", "the fault wrong-ack needs a parameter step from 0 to 4, as in wrong-ack=2"},
      {"wrong-ack=5", "the fault wrong-ack needs a parameter step from 0 to 4, as in wrong-ack=2"},
      {"stall-after=-1", "the fault stall-after needs a number of words, as in stall-after=100"},
      {"wrong-final=256", "the fault wrong-final needs a byte value from 0 to 255, as in wrong-final=7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FaultSettings faults;
    const auto error = AddFault(c.text, faults);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->substr(0, std::string(c.message).size()), c.message);
  }
}

TEST(FaultTest, NoFaultsReadsNone) {
  EXPECT_EQ(DescribeFaults({}), "none");
  // The description follows a fixed order of faults, not the order they were given in, so silence
  // comes first.
  EXPECT_EQ(DescribeFaults(Faults({"hangup-after=3", "silence"})), "silence hangup-after=3");
}

}  // namespace
}  // namespace vantrel::boardsim
