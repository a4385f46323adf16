#pragma once
// Serves the board on a pseudo-terminal: reads what the client sends, feeds it
// to the board and writes the board's answers back, at their times. Waits in
// poll and nowhere else.

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "boardsim/board.h"
#include "boardsim/byte_record.h"
#include "boardsim/pseudo_terminal.h"

namespace vantrel::boardsim {

// Ten bits (start, eight data, stop) at 19200 baud.
inline constexpr std::chrono::microseconds kByteTimeAt19200Baud{521};

struct ServeSettings {
  bool pace = false;  // hear and write no faster than kByteTimeAt19200Baud a byte
  bool once = false;  // end when the first client closes the port
};

class Server {
 public:
  enum class Ending { Stopped, HungUp, ClientLeft };

  // `record` may be null; `stopDescriptor` becomes readable when it is time to end.
  Server(Board& board, PseudoTerminal& terminal, ByteRecord* record, int stopDescriptor,
         ServeSettings settings);

  Ending Run();

 private:
  using Clock = std::chrono::steady_clock;
  struct Pending {
    Clock::time_point due;
    Bytes bytes;
  };

  void Queue(const Response& response);
  void WriteDue();
  void ReadAvailable();
  std::optional<Clock::duration> PollTimeout() const;
  void ReportUnexpected();

  Board& board_;
  PseudoTerminal& terminal_;
  ByteRecord* record_;
  int stopDescriptor_;
  ServeSettings settings_;

  std::deque<Pending> output_;
  Clock::time_point outputEnd_{};  // when the last queued byte is due
  Clock::time_point inputEnd_{};   // pacing: when the last byte read would have arrived on a real line
  bool hangUpQueued_ = false;
  bool clientPresent_ = false;
  bool clientLeft_ = false;  // a client that was there has closed the port
  std::size_t unexpectedReported_ = 0;
};

}  // namespace vantrel::boardsim
