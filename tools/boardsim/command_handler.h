#pragma once
// One board command, from its command byte to its end. The board starts it when
// its code arrives while the board is idle and hands it every byte that follows
// until it finishes; each command keeps its own state in its own file.

#include <chrono>
#include <cstdint>
#include <string>

#include "boardsim/response.h"

namespace vantrel::boardsim {

// Stop all hardware functions: ends a command that has no use for the byte.
inline constexpr std::uint8_t kStopCode = 4;

// How long the board takes between acknowledging the last parameter of a read
// or a RAM test and sending the first word or status byte.
inline constexpr std::chrono::milliseconds kStreamSettle{2};

struct Step {
  enum class Outcome {
    Running,      // the command waits for more bytes
    Finished,     // the board is idle again
    NotExpected,  // the byte means nothing to the command now
  };
  Bytes reply;  // sent back at once; empty: nothing
  Outcome outcome = Outcome::Running;
  // What the board then sends of its own accord (the words of a ROM read),
  // after a pause that lets the PC take the reply on its own.
  std::chrono::milliseconds streamPause{0};
  Bytes stream{};
  // The byte was a stop code: whatever stream still runs ends first.
  bool endsStream = false;
  std::size_t streamItemSize = 1;  // bytes of one item of `stream`
};

class CommandHandler {
 public:
  virtual ~CommandHandler() = default;

  // How reports name the command, e.g. "PC Connect".
  virtual std::string Name() const = 0;
  // The command byte has arrived: start afresh. The reply is the command's
  // acknowledgement.
  virtual Step Start() = 0;
  // A further byte from the PC while the command runs.
  virtual Step Receive(std::uint8_t byte) = 0;
  // Where the command stands, for the report of an unexpected byte.
  virtual std::string Describe() const { return Name(); }
  // A stream that goes on until the stop code reaches the board: its next
  // part, once the line has sent the last. Empty: the stream has ended.
  virtual Bytes MoreStream() { return {}; }
};

}  // namespace vantrel::boardsim
