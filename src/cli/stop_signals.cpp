#include "cli/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// A signal handler may do next to nothing: it counts and writes one byte to a
// pipe that the event loop and the prompts wait on.
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t stopCount = 0;

extern "C" void StopAsked(int signal) {
  const int saved = errno;
  if (signal == SIGPIPE) {
    // The reader has gone: every later write would raise it again.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
  }
  stopCount = stopCount + 1;
  const char byte = 1;
  (void)!::write(wakePipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void OpenClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free descriptor: this one.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

StopSignals::StopSignals() {
  stopCount = 0;
  if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
    return;
  }
  struct sigaction action {};
  action.sa_handler = StopAsked;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kStopSignals) ::sigaction(signal, &action, nullptr);
}

StopSignals::~StopSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  for (const int signal : kStopSignals) ::sigaction(signal, &action, nullptr);
  for (int& end : wakePipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

int StopSignals::WakeDescriptor() const { return wakePipe[0]; }

int StopSignals::Count() const { return stopCount; }

void StopSignals::Drain() {
  char bytes[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace vantrel
