#include "boardsim/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vantrel::boardsim {

namespace {

[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// The line settings the board uses, so a client that keeps the defaults works.
void MakeRawSerialLine(int terminal) {
  termios line{};
  if (tcgetattr(terminal, &line) != 0) Fail("cannot read the pseudo-terminal's settings");
  cfmakeraw(&line);
  line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
  line.c_cflag |= CS8 | CREAD | CLOCAL;
  line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  cfsetispeed(&line, B19200);
  cfsetospeed(&line, B19200);
  if (tcsetattr(terminal, TCSANOW, &line) != 0) Fail("cannot set the pseudo-terminal's line settings");
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  boardSide_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (boardSide_ < 0) Fail("cannot open a pseudo-terminal");
  try {
    if (fcntl(boardSide_, F_SETFD, FD_CLOEXEC) != 0) Fail("cannot set up the pseudo-terminal");
    if (grantpt(boardSide_) != 0 || unlockpt(boardSide_) != 0) Fail("cannot unlock the pseudo-terminal");
    const char* name = ptsname(boardSide_);
    if (name == nullptr) Fail("cannot name the pseudo-terminal");
    devicePath_ = name;

    // The line settings live as long as the simulator's side is open, so they
    // survive the terminal side being closed again here, and every client
    // that opens it later finds them.
    const int terminal = open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) Fail("cannot open the pseudo-terminal's terminal side");
    try {
      MakeRawSerialLine(terminal);
    } catch (...) {
      close(terminal);
      throw;
    }
    close(terminal);

    const int flags = fcntl(boardSide_, F_GETFL);
    if (flags < 0 || fcntl(boardSide_, F_SETFL, flags | O_NONBLOCK) != 0) {
      Fail("cannot set up the pseudo-terminal");
    }
  } catch (...) {
    close(boardSide_);
    throw;
  }
}

PseudoTerminal::~PseudoTerminal() { HangUp(); }

void PseudoTerminal::DiscardUnread() {
  const int terminal = open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (terminal < 0) return;  // taken exclusively by a new client: nothing to spoil
  tcflush(terminal, TCIFLUSH);
  close(terminal);
}

void PseudoTerminal::HangUpOnceHeard(std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  // Written bytes reach the terminal side's input queue a moment later, so
  // an empty queue only counts after this long.
  constexpr std::chrono::milliseconds kDelivery{20};
  constexpr int kLookAgainMs = 5;
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + patience;

  const int terminal = open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) break;
    int unread = 1;  // when the queue cannot be seen, wait out the patience
    if (terminal >= 0 && ioctl(terminal, FIONREAD, &unread) != 0) unread = 1;
    if (unread == 0 && now - start >= kDelivery) break;
    poll(nullptr, 0, kLookAgainMs);
  }
  if (terminal >= 0) close(terminal);
  HangUp();
}

void PseudoTerminal::HangUp() {
  if (boardSide_ >= 0) close(boardSide_);
  boardSide_ = -1;
}

}  // namespace vantrel::boardsim
