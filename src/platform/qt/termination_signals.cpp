/*
 * Turns SIGINT, SIGTERM and SIGHUP into calls on the event-loop thread. The handler writes a byte
 * into one end of a socket pair, a notifier reads the other end, and the callback runs once per
 * byte.
 */
#include "platform/qt/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler may do next to nothing: it writes one byte to a socket
// that the event loop watches. One pair for the one instance.
int signalPair[2] = {-1, -1};

extern "C" void WriteSignalByte(int) {
  // errno is saved and restored, so the interrupted code sees it unchanged.
  const int saved = errno;
  const char byte = 1;
  (void)!::write(signalPair[0], &byte, 1);
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> received) : received_(std::move(received)) {
  // If the pair cannot be made, no handlers are installed and the signals keep their default
  // action.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair) != 0) return;
  ::fcntl(signalPair[0], F_SETFL, O_NONBLOCK);
  ::fcntl(signalPair[1], F_SETFL, O_NONBLOCK);
  notifier_ = std::make_unique<QSocketNotifier>(signalPair[1], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    // Reads until the nonblocking socket is empty, so signals arriving together still give one
    // call each.
    for (ssize_t count; (count = ::read(signalPair[1], bytes, sizeof bytes)) > 0;) {
      for (ssize_t i = 0; i < count; ++i) received_();
    }
  });
  struct sigaction action {};
  action.sa_handler = WriteSignalByte;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  // Default handling returns before the sockets close, so a late signal never writes to a closed
  // descriptor.
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
  notifier_.reset();
  for (int& end : signalPair) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace vantrel
