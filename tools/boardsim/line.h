#pragma once
// The serial line between the board and the PC, with the USB serial adapter
// on the PC's side: when each byte the board sends reaches the PC, and in
// which pieces. Time is the caller's, counted from any origin; the server
// serves it on a pseudo-terminal, the program's tests in their own time.
//
// A reply goes through as soon as it is on the wire. A stream (the words of a
// ROM read, the status bytes of a RAM test) runs at line speed, and the
// adapter hands it over once per latency period. A stop code sent during a
// stream reaches the board a latency later: until then the board streams on,
// then it finishes the item on the wire and answers.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "boardsim/board.h"

namespace vantrel::boardsim {

// Ten bits (start, eight data, stop) at 19200 baud.
inline constexpr std::chrono::microseconds kByteTimeAt19200Baud{521};
// The usual latency timer of a USB serial adapter.
inline constexpr std::chrono::milliseconds kDefaultLatency{16};
// Unpaced, a stream still needs a speed for a stop to cut it: eight times the line's.
inline constexpr std::chrono::microseconds kUnpacedStreamByteTime = kByteTimeAt19200Baud / 8;

struct LineSettings {
  bool pace = false;  // every byte at line speed, both ways; else replies at once
  std::chrono::milliseconds latency = kDefaultLatency;
};

class Line {
 public:
  using Time = std::chrono::microseconds;
  struct Arrival {
    Time due{};
    Bytes bytes;
    bool hangUpAfter = false;  // the board closes the line once these are out
  };

  Line(Board& board, LineSettings settings) : board_(board), settings_(settings) {}

  // The PC sends `bytes` at `now`.
  void Send(std::span<const std::uint8_t> bytes, Time now);
  // When the next arrival reaches the PC; nothing when nothing more is coming.
  std::optional<Time> NextDue() const;
  // The next arrival, whatever its time.
  Arrival Take();
  // The PC closed the port: what it has not heard is lost, and the board's
  // command ends there.
  void ClientLeft();

 private:
  struct Scheduled {
    Time end{};        // its last bit is on the wire
    Time itemStart{};  // a stream byte: its item's first bit went on the wire
    Time due{};        // it reaches the PC
    std::uint8_t value = 0;
    bool stream = false;
    bool hangUp = false;  // no byte: the line closes here
  };

  void Queue(const Response& response, Time heard);
  void EndStream(Time heard);
  void TopUpStream();
  Time Due(Time end) const;

  Board& board_;
  LineSettings settings_;
  std::deque<Scheduled> queue_;
  Time wireEnd_{};   // the last byte queued is out
  Time inputEnd_{};  // paced: the board has heard the last byte sent
  std::optional<Time> streamOrigin_;  // while a stream runs: where its latency periods start
  std::size_t streamItemSize_ = 1;
  std::size_t streamIndex_ = 0;  // bytes of the stream queued so far
  Time itemStart_{};
};

}  // namespace vantrel::boardsim
