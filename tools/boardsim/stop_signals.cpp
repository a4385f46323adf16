/*
 * Turns SIGINT, SIGTERM and SIGHUP into bytes on a pipe, so that waiting on the read end
 * (Descriptor) in poll also waits for those signals. The constructor makes the pipe, sets both
 * ends non-blocking and close-on-exec, publishes the write end through a static and only then
 * installs the handler, which writes one byte per signal. The destructor puts the three signals
 * back to their defaults before clearing the static and closing the ends.
 */
#include "boardsim/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vantrel::boardsim {

namespace {

// A signal handler can reach nothing but a plain static.
volatile sig_atomic_t wakeDescriptor = -1;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnStopSignal(int) {
  // The interrupted code may be looking at errno, and the write below can change it, so it is put
  // back on the way out.
  const int savedErrno = errno;
  const char byte = 1;
  if (wakeDescriptor >= 0) {
    const ssize_t written = write(wakeDescriptor, &byte, 1);  // a full pipe has woken us already
    (void)written;
  }
  errno = savedErrno;
}

void SetUp(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  // A non-blocking write end lets the handler's write fail with EAGAIN on a full pipe instead of
  // blocking inside the handler.
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) != 0 ||
      fcntl(descriptor, F_SETFD, FD_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot set up signal handling");
  }
}

}  // namespace

StopSignals::StopSignals() {
  int ends[2];
  if (pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "cannot set up signal handling");
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  try {
    SetUp(readEnd_);
    SetUp(writeEnd_);
  } catch (...) {
    close(readEnd_);
    close(writeEnd_);
    throw;
  }
  wakeDescriptor = writeEnd_;

  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
}

StopSignals::~StopSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
  wakeDescriptor = -1;
  close(readEnd_);
  close(writeEnd_);
}

}  // namespace vantrel::boardsim
