#pragma once
// One board command, from its command byte to its end. The board starts it when
// its code arrives while the board is idle and hands it every byte that follows
// until it finishes; each command keeps its own state in its own file.

#include <cstdint>
#include <string>

#include "boardsim/response.h"

namespace vantrel::boardsim {

struct Step {
  enum class Outcome {
    Running,      // the command waits for more bytes
    Finished,     // the board is idle again
    NotExpected,  // the byte means nothing to the command now
  };
  Bytes reply;  // sent back at once; empty: nothing
  Outcome outcome = Outcome::Running;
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
};

}  // namespace vantrel::boardsim
