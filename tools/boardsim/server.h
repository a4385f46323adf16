#pragma once
// Serves the board on a pseudo-terminal: reads what the client sends, feeds it
// to the board and writes the board's answers back, at their times. Waits in
// poll and nowhere else.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "boardsim/board.h"
#include "boardsim/byte_record.h"
#include "boardsim/line.h"
#include "boardsim/pseudo_terminal.h"

namespace vantrel::boardsim {

struct ServeSettings {
  LineSettings line;  // pace, latency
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

  Line::Time Now() const;
  void WriteDue();
  void ReadAvailable();
  std::optional<Clock::duration> PollTimeout() const;
  void ReportUnexpected();

  Board& board_;
  PseudoTerminal& terminal_;
  ByteRecord* record_;
  int stopDescriptor_;
  ServeSettings settings_;

  Line line_;
  const Clock::time_point origin_ = Clock::now();  // the line's time counts from here
  Bytes writing_;  // of the arrival due, what the terminal has not yet taken
  bool hangUpAfterWriting_ = false;
  bool hangUpQueued_ = false;
  bool clientPresent_ = false;
  bool clientLeft_ = false;  // a client that was there has closed the port
  std::size_t unexpectedReported_ = 0;
};

}  // namespace vantrel::boardsim
