// The line between the board and the PC: replies at once or at line speed, a
// stream in one piece per latency period, and a stop that reaches a streaming
// board a latency late.

#include "boardsim/line.h"

#include <gtest/gtest.h>

#include <vector>

#include "boardsim/rom_read.h"

namespace vantrel::boardsim {
namespace {

using namespace std::chrono_literals;
using Time = Line::Time;

BoardSettings Chip() {
  BoardSettings settings;
  settings.roms = {{0x400, std::vector<std::uint16_t>(16, 0x155)}};
  return settings;
}

const Bytes kReadUpToTheWords{kRomReadCode, 0x04, 0x00, 0, 0, 0, 0, 0};

// Takes every arrival due by `until`.
std::vector<Line::Arrival> TakeUntil(Line& line, Time until) {
  std::vector<Line::Arrival> arrivals;
  while (line.NextDue() && *line.NextDue() <= until) arrivals.push_back(line.Take());
  return arrivals;
}

TEST(LineTest, UnpacedRepliesArriveWholeAtOncePacedOneByteAtATime) {
  for (bool pace : {false, true}) {
    SCOPED_TRACE(pace ? "paced" : "unpaced");
    Board board;
    Line line(board, {pace, 16ms});
    line.Send(Bytes{1}, Time{1000});
    const std::vector<Line::Arrival> arrivals = TakeUntil(line, 1s);
    if (pace) {
      ASSERT_EQ(arrivals.size(), 2u);
      EXPECT_EQ(arrivals[0].due, Time{1000} + 2 * kByteTimeAt19200Baud);  // heard, then sent
      EXPECT_EQ(arrivals[1].due, Time{1000} + 3 * kByteTimeAt19200Baud);
    } else {
      ASSERT_EQ(arrivals.size(), 1u);
      EXPECT_EQ(arrivals[0].due, Time{1000});
      EXPECT_EQ(arrivals[0].bytes, Bytes({1, kDefaultVersion}));
    }
  }
}

TEST(LineTest, AStreamComesInOnePiecePerLatencyPeriodAndNeverEndsUnstopped) {
  Board board(Chip());
  Line line(board, {true, 16ms});
  line.Send(kReadUpToTheWords, Time{0});
  std::vector<Line::Arrival> arrivals = TakeUntil(line, 10s);
  ASSERT_GT(arrivals.size(), 100u);
  for (std::size_t i = 6; i + 1 < arrivals.size(); ++i) {
    EXPECT_EQ(arrivals[i + 1].due - arrivals[i].due, Time{16ms}) << i;
    EXPECT_NEAR(static_cast<double>(arrivals[i].bytes.size()), 16000.0 / 521, 1.0);
  }
  EXPECT_TRUE(line.NextDue().has_value());  // still streaming
}

// Stopped at `now`, the board streams on for the latency, finishes its word
// and answers 4.
TEST(LineTest, AStopTakesEffectALatencyLateAfterTheWordOnTheWire) {
  for (auto latency : {0ms, 1ms, 16ms}) {
    SCOPED_TRACE(latency.count());
    Board board(Chip());
    Line line(board, {true, latency});
    line.Send(kReadUpToTheWords, Time{0});
    const Time stop = 100ms;
    Bytes received;
    for (const Line::Arrival& arrival : TakeUntil(line, stop)) received.insert(received.end(), arrival.bytes.begin(), arrival.bytes.end());
    line.Send(Bytes{kStopCode}, stop);
    Bytes after;
    for (const Line::Arrival& arrival : TakeUntil(line, 10s)) after.insert(after.end(), arrival.bytes.begin(), arrival.bytes.end());
    EXPECT_FALSE(line.NextDue());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), kStopCode);
    EXPECT_EQ((received.size() + after.size() - 5 - 1) % 2, 0u);  // whole words only
    // At most what the line carries in a piece, the latency and a word.
    const auto bound = (16ms + latency) / kByteTimeAt19200Baud + 2;
    EXPECT_LE(static_cast<long>(after.size() - 1), static_cast<long>(bound));
    EXPECT_TRUE(board.Idle());
  }
}

TEST(LineTest, AClientThatLeavesHearsNothingMoreAndStopsTheCommand) {
  Board board(Chip());
  Line line(board, {false, 16ms});
  line.Send(kReadUpToTheWords, Time{0});
  line.ClientLeft();
  EXPECT_FALSE(line.NextDue());
  EXPECT_TRUE(board.Idle());
}

}  // namespace
}  // namespace vantrel::boardsim
