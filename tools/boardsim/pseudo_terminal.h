#pragma once
// A pseudo-terminal that plays a serial port: the client opens the terminal
// side by its path as it would open /dev/ttyUSB0, and the simulator talks
// through the other side.

#include <chrono>
#include <string>

namespace vantrel::boardsim {

class PseudoTerminal {
 public:
  // Opens a new pseudo-terminal whose terminal side is raw, 19200 baud, 8 data
  // bits, no parity, 1 stop bit. Throws std::system_error when that fails.
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Path of the terminal side, such as /dev/pts/3.
  const std::string& DevicePath() const { return devicePath_; }
  // The simulator's side, non-blocking; -1 after HangUp.
  int BoardSide() const { return boardSide_; }
  // Drops what was written to the terminal side and not read there, as bytes
  // sent down a serial line with nobody listening are lost.
  void DiscardUnread();
  // Closes the simulator's side: the client's reads see end of file and its
  // writes fail, as with a serial adapter pulled out.
  void HangUp();
  // HangUp, but first let the client read what was written to it (closing
  // would throw it away), waiting no longer than `patience`.
  void HangUpOnceHeard(std::chrono::milliseconds patience);

 private:
  int boardSide_ = -1;
  std::string devicePath_;
};

}  // namespace vantrel::boardsim
