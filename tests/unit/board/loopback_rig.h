#pragma once
// A command cycle wired to the simulator's in-memory board through the
// simulator's line (the adapter's latency, a stream in its pieces): the
// board's replies come back through ApdComPort1TriggerAvail when they are
// due, each arrival whole or cut further into the pieces the test asks for. Time is the test's: Run lets it pass, with the
// replies arriving at their moments and the 200 ms ticks of the timer while it
// runs. A hang-up of the board closes the port as a dead device does.
//
// The board is the one vantrel-boardsim serves on a pseudo-terminal, with its
// faults by name and seed; a byte it did not expect fails the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "../../support/unexpected_box_failure.h"
#include "board/board_fakes.h"
#include "board/port_selection.h"
#include "boardsim/board.h"
#include "boardsim/line.h"

namespace vantrel::loopback {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// How a write of the board reaches the program.
struct Arrivals {
  std::size_t pieceSize = 0;             // 0: a write arrives whole; n: in pieces of n bytes
  std::optional<std::uint64_t> randomSeed;  // pieces of 1 to 8 bytes drawn from this seed
  // The byte of this offset (among all the program receives, from 0) starts
  // a piece of its own, `cutGap` after the bytes before it.
  std::optional<std::size_t> cutAt;
  std::chrono::microseconds cutGap{0};

  static Arrivals InPieces(std::size_t size) {
    Arrivals arrivals;
    arrivals.pieceSize = size;
    return arrivals;
  }
  static Arrivals InRandomPieces(std::uint64_t seed) {
    Arrivals arrivals;
    arrivals.randomSeed = seed;
    return arrivals;
  }
};

// The serial port with the board at its other end, through the simulator's
// line: its adapter latency, a stream at its speed and in its pieces.
class BoardLine : public SerialPort {
 public:
  using Time = boardsim::Line::Time;

  BoardLine(boardsim::Board& board, boardsim::LineSettings settings, const Time& now)
      : line_(board, settings), now_(now) {}

  PortOpening SetComNumber(int number) override {
    comNumber = number;
    return PortOpening::kDone;
  }
  // A line the board hung up stays dead, as a vanished device does.
  PortOpening Open() override {
    open = !hungUp;
    return open ? PortOpening::kDone : PortOpening::kFailed;
  }
  bool IsOpen() const override { return open; }
  void PutChar(std::uint8_t byte) override { PutString(std::string(1, static_cast<char>(byte))); }
  void PutString(std::string_view bytes) override {
    if (!open) return;  // a closed port writes nothing
    sent.append(bytes);
    line_.Send(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), now_);
  }
  // What has arrived and is not yet handed to the program is dropped.
  void FlushInBuffer() override {
    unread.clear();
    ++flushes;
  }

  // When the next reply bytes reach the port, if any are coming.
  std::optional<Time> NextDue() const { return line_.NextDue(); }
  boardsim::Line::Arrival Take() { return line_.Take(); }

  int comNumber = 0;
  bool open = true;
  bool hungUp = false;
  std::string sent;    // every byte the program sent while the port was open
  std::string unread;  // of the arrival being handed over, what the program has not yet had
  int flushes = 0;

 private:
  boardsim::Line line_;
  const Time& now_;
};

struct LoopbackRig {
  using Time = BoardLine::Time;

  explicit LoopbackRig(boardsim::BoardSettings settings = {}, boardsim::LineSettings line = {})
      : board(std::move(settings)), port(board, line, now) {
    driver.UseConfirmationDialog(voltage);
  }

  // Lets `duration` pass: due replies arrive, and the timer ticks every 200 ms
  // while the cycle keeps it running.
  void Run(Time duration) {
    const Time end = now + duration;
    for (;;) {
      const Time tick = window.timerEnabled ? nextTick_ : Time::max();
      // What a cut held back comes before anything later on the line.
      const Time reply = held_ ? held_->due : port.NextDue().value_or(Time::max());
      const Time at = std::min(tick, reply);
      if (at > end) break;
      now = std::max(now, at);
      if (reply <= tick) {
        Deliver(held_ ? *std::exchange(held_, std::nullopt) : port.Take());
      } else {
        nextTick_ += kTickInterval;
        driver.Tick();
      }
      if (!window.timerEnabled) nextTick_ = now + kTickInterval;  // a new start counts from now
    }
    now = end;
    if (!window.timerEnabled) nextTick_ = now + kTickInterval;
  }

  // Lets time pass until the cycle is idle with nothing more on the line.
  bool RunUntilIdle(Time limit = 10s) {
    const Time end = now + limit;
    while (now < end) {
      if (cycle.IsIdle() && !window.timerEnabled && !port.NextDue() && !held_) return true;
      Run(kTickInterval);
    }
    return cycle.IsIdle() && !port.NextDue() && !held_;
  }

  std::size_t received = 0;  // bytes the program has been handed

  boardsim::Board board;
  Time now{0};
  Arrivals arrivals;
  BoardLine port;
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  fakes::FakeWindow window;
  CommandCycle cycle;
  PortSelection ports{cycle};
  BoardDriver driver{cycle, ports, port, log, messages, window,
                     [](std::function<void()> show) { show(); }};
  fakes::ScriptedVoltageDialog voltage;
  fakes::VoltageSetting setting;

  // One step of the core, such as a button's command, through the driver.
  void Command(const std::function<Effects()>& step) { driver.Run(step); }

 private:
  void Deliver(boardsim::Line::Arrival arrival) {
    if (!port.open) return;  // a closed port hears nothing
    if (arrivals.cutAt && *arrivals.cutAt > received && *arrivals.cutAt < received + arrival.bytes.size()) {
      const auto cut = static_cast<std::ptrdiff_t>(*arrivals.cutAt - received);
      held_ = boardsim::Line::Arrival{now + arrivals.cutGap, {arrival.bytes.begin() + cut, arrival.bytes.end()},
                                      arrival.hangUpAfter};
      arrival.bytes.resize(static_cast<std::size_t>(cut));
      arrival.hangUpAfter = false;
    }
    received += arrival.bytes.size();
    port.unread.assign(arrival.bytes.begin(), arrival.bytes.end());
    while (!port.unread.empty()) {
      const std::size_t size = std::min(port.unread.size(), PieceSize());
      const std::string piece = port.unread.substr(0, size);
      port.unread.erase(0, size);
      driver.Received(piece);
    }
    if (arrival.hangUpAfter && port.open) {
      // The device is gone: the port closes and reports it once.
      port.hungUp = true;
      port.open = false;
      driver.PortLost();
    }
  }

  std::size_t PieceSize() {
    if (arrivals.randomSeed) {
      if (!random_) random_.emplace(*arrivals.randomSeed);
      return 1 + (*random_)() % 8;
    }
    return arrivals.pieceSize == 0 ? std::string::npos : arrivals.pieceSize;
  }

  Time nextTick_ = kTickInterval;
  std::optional<boardsim::Line::Arrival> held_;
  std::optional<std::mt19937_64> random_;
};

// The fixture: the rig, unexpected dialogs and unexpected board bytes fail
// the test, and a failing test names the seed of its faults.
class LoopbackFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }

  // A new rig with a board of these settings.
  void Start(boardsim::BoardSettings settings, boardsim::LineSettings line = {}) {
    seed_ = settings.seed;
    rig_.emplace(std::move(settings), line);
    fakes::FailTestOnUnexpectedBox(rig_->messages);
  }

  void TearDown() override { CheckBoard(); }

 public:
  // Fails the test for every byte the board did not expect.
  void CheckBoard() {
    for (const boardsim::UnexpectedByte& byte : rig().board.Unexpected()) {
      ADD_FAILURE() << "the board reports an " << byte.Describe();
    }
    if (HasFailure()) std::fprintf(stderr, "board faults seeded with %llu\n", static_cast<unsigned long long>(seed_));
  }


 protected:
  LoopbackRig& rig() { return *rig_; }

  void ExpectIdle() {
    EXPECT_EQ(rig().cycle.State(), kStateIdle);
    EXPECT_TRUE(rig().window.panelEnabled);
    EXPECT_FALSE(rig().window.timerEnabled);
    EXPECT_TRUE(rig().cycle.Buffered().empty());
  }

 private:
  std::optional<LoopbackRig> rig_;
  std::uint64_t seed_ = 0;
};

}  // namespace vantrel::loopback
