#pragma once
// A command cycle wired to the simulator's in-memory board: every byte the
// program sends reaches the board at once, and the board's replies come back
// through ApdComPort1TriggerAvail when they are due, whole or cut into the
// arrivals the test asks for. Time is the test's: Run lets it pass, with the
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
#include <string>
#include <utility>
#include <vector>

#include "board/board_fakes.h"
#include "board/port_selection.h"
#include "boardsim/board.h"

namespace vantrel::loopback {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// How a write of the board reaches the program.
struct Arrivals {
  std::size_t pieceSize = 0;             // 0: a write arrives whole; n: in pieces of n bytes
  std::optional<std::uint64_t> randomSeed;  // pieces of 1 to 8 bytes drawn from this seed
};

// The serial port with the board at its other end.
class BoardLine : public SerialPort {
 public:
  BoardLine(boardsim::Board& board, const Milliseconds& now) : board_(board), now_(now) {}

  bool SetComNumber(int number) override {
    comNumber = number;
    return true;
  }
  // A line the board hung up stays dead, as a vanished device does.
  bool Open() override {
    open = !hungUp;
    return open;
  }
  bool IsOpen() const override { return open; }
  void PutChar(std::uint8_t byte) override { PutString(std::string(1, static_cast<char>(byte))); }
  void PutString(std::string_view bytes) override {
    if (!open) return;  // a closed port writes nothing
    sent.append(bytes);
    Queue(board_.Receive(bytes));
  }

  struct Pending {
    Milliseconds due;
    std::string bytes;
    bool hangUpAfter = false;
  };

  // The next reply bytes on the line, when there are any.
  const Pending* Next() const { return pending_.empty() ? nullptr : &pending_.front(); }
  Pending Take() {
    Pending next = std::move(pending_.front());
    pending_.pop_front();
    return next;
  }

  int comNumber = 0;
  bool open = true;
  bool hungUp = false;
  std::string sent;  // every byte the program sent while the port was open

 private:
  void Queue(const boardsim::Response& response) {
    if (response.dropUnsent) pending_.clear();  // nothing queued here has reached the program yet
    Milliseconds due = std::max(now_, pending_.empty() ? now_ : pending_.back().due);
    for (const boardsim::Write& write : response.writes) {
      due += write.pauseBefore;
      pending_.push_back({due, std::string(write.bytes.begin(), write.bytes.end())});
    }
    if (response.hangUp) {
      if (pending_.empty()) pending_.push_back({due, {}});
      pending_.back().hangUpAfter = true;
    }
  }

  boardsim::Board& board_;
  const Milliseconds& now_;
  std::deque<Pending> pending_;
};

struct LoopbackRig {
  explicit LoopbackRig(boardsim::BoardSettings settings = {}) : board(std::move(settings)) {}

  // Lets `duration` pass: due replies arrive, and the timer ticks every 200 ms
  // while the cycle keeps it running.
  void Run(Milliseconds duration) {
    const Milliseconds end = now + duration;
    for (;;) {
      const BoardLine::Pending* next = port.Next();
      const Milliseconds tick = window.timerEnabled ? nextTick_ : Milliseconds::max();
      const Milliseconds reply = next ? next->due : Milliseconds::max();
      const Milliseconds at = std::min(tick, reply);
      if (at > end) break;
      now = std::max(now, at);
      if (reply <= tick) {
        Deliver(port.Take());
      } else {
        nextTick_ += kTickInterval;
        cycle.rzTimerTimer();
      }
      if (!window.timerEnabled) nextTick_ = now + kTickInterval;  // a new start counts from now
    }
    now = end;
    if (!window.timerEnabled) nextTick_ = now + kTickInterval;
  }

  // Lets time pass until the cycle is idle with nothing more on the line.
  bool RunUntilIdle(Milliseconds limit = 10s) {
    const Milliseconds end = now + limit;
    while (now < end) {
      if (cycle.IsIdle() && !window.timerEnabled && port.Next() == nullptr) return true;
      Run(kTickInterval);
    }
    return cycle.IsIdle() && port.Next() == nullptr;
  }

  boardsim::Board board;
  Milliseconds now{0};
  Arrivals arrivals;
  BoardLine port{board, now};
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  fakes::FakeWindow window;
  CommandCycle cycle{port, log, messages, window};
  PortSelection ports{cycle};

 private:
  void Deliver(BoardLine::Pending pending) {
    std::string_view rest = pending.bytes;
    while (!rest.empty()) {
      const std::size_t size = std::min(rest.size(), PieceSize());
      cycle.ApdComPort1TriggerAvail(rest.substr(0, size));
      rest.remove_prefix(size);
    }
    if (pending.hangUpAfter && port.open) {
      // The device is gone: the port closes and reports it once.
      port.hungUp = true;
      port.open = false;
      ports.OnPortFailed();
    }
  }

  std::size_t PieceSize() {
    if (arrivals.randomSeed) {
      if (!random_) random_.emplace(*arrivals.randomSeed);
      return 1 + (*random_)() % 8;
    }
    return arrivals.pieceSize == 0 ? std::string::npos : arrivals.pieceSize;
  }

  Milliseconds nextTick_ = kTickInterval;
  std::optional<std::mt19937_64> random_;
};

// The fixture: the rig, unexpected dialogs and unexpected board bytes fail
// the test, and a failing test names the seed of its faults.
class LoopbackFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }

  // A new rig with a board of these settings.
  void Start(boardsim::BoardSettings settings) {
    seed_ = settings.seed;
    rig_.emplace(std::move(settings));
    rig_->messages.unexpected = [](std::string_view text) { ADD_FAILURE() << "unexpected dialog: " << text; };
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
    EXPECT_EQ(rig().cycle.iRZindex, kStateIdle);
    EXPECT_TRUE(rig().window.panelEnabled);
    EXPECT_FALSE(rig().window.timerEnabled);
    EXPECT_TRUE(rig().cycle.InStr.empty());
  }

 private:
  std::optional<LoopbackRig> rig_;
  std::uint64_t seed_ = 0;
};

}  // namespace vantrel::loopback
