#include "boardsim/server.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <optional>
#include <span>
#include <system_error>

namespace vantrel::boardsim {

namespace {

// While no client has the port open, poll cannot wait on the simulator's side
// (it reports the hang-up at once, over and over), so look again this often.
constexpr std::chrono::milliseconds kClientCheckInterval{50};
// How long a hang-up waits for the client to read the last bytes.
constexpr std::chrono::milliseconds kHangUpPatience{500};

[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

Server::Server(Board& board, PseudoTerminal& terminal, ByteRecord* record, int stopDescriptor,
               ServeSettings settings)
    : board_(board), terminal_(terminal), record_(record), stopDescriptor_(stopDescriptor), settings_(settings) {}

Server::Ending Server::Run() {
  for (;;) {
    WriteDue();
    if (hangUpQueued_ && output_.empty()) {
      terminal_.HangUpOnceHeard(clientPresent_ ? kHangUpPatience : std::chrono::milliseconds(0));
      return Ending::HungUp;
    }
    if (settings_.once && clientLeft_) return Ending::ClientLeft;

    pollfd watched[2] = {{stopDescriptor_, POLLIN, 0}, {terminal_.BoardSide(), POLLIN, 0}};
    nfds_t count = 1;
    std::optional<Clock::duration> timeout = PollTimeout();
    if (clientPresent_) {
      count = 2;
      if (!output_.empty() && output_.front().due <= Clock::now()) watched[1].events |= POLLOUT;
    } else {
      timeout = timeout ? std::min<Clock::duration>(*timeout, kClientCheckInterval) : kClientCheckInterval;
    }
    // To the microsecond: a paced reply is due a fraction of a millisecond on.
    timespec wait{};
    if (timeout) {
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*timeout).count();
      wait.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
      wait.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    if (ppoll(watched, count, timeout ? &wait : nullptr, nullptr) < 0) {
      if (errno == EINTR) continue;
      Fail("cannot wait for the pseudo-terminal");
    }
    if (watched[0].revents != 0) return Ending::Stopped;
    if (!clientPresent_ || (watched[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadAvailable();
  }
}

// Reading also tells whether a client is there: with nobody on the terminal
// side the read fails with EIO, with a quiet client it would block.
void Server::ReadAvailable() {
  unsigned char buffer[4096];
  for (;;) {
    const ssize_t count = read(terminal_.BoardSide(), buffer, sizeof buffer);
    if (count > 0) {
      clientPresent_ = true;
      const std::span<const unsigned char> bytes(buffer, static_cast<std::size_t>(count));
      if (record_ != nullptr) record_->Add(bytes);
      // A paced board hears the bytes at the line's speed too: its answer to
      // a packet cannot start before the packet's last byte is in.
      if (settings_.pace) inputEnd_ = std::max(Clock::now(), inputEnd_) + kByteTimeAt19200Baud * count;
      Queue(board_.Receive(bytes));
      ReportUnexpected();
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      clientPresent_ = true;
      return;
    }
    if (count < 0 && errno != EIO) Fail("cannot read the pseudo-terminal");
    if (clientPresent_) {
      // The client closed the port: what it has not heard is lost.
      clientLeft_ = true;
      output_.clear();
      terminal_.DiscardUnread();
    }
    clientPresent_ = false;
    return;
  }
}

void Server::Queue(const Response& response) {
  if (response.dropUnsent) {
    output_.clear();
    outputEnd_ = {};
  }
  Clock::time_point start = std::max({Clock::now(), outputEnd_, inputEnd_});
  for (const Write& write : response.writes) {
    start += write.pauseBefore;
    if (settings_.pace) {
      for (std::uint8_t byte : write.bytes) {
        output_.push_back({start, {byte}});
        start += kByteTimeAt19200Baud;
      }
    } else if (!write.bytes.empty()) {
      output_.push_back({start, write.bytes});
    }
  }
  outputEnd_ = start;
  hangUpQueued_ = hangUpQueued_ || response.hangUp;
}

void Server::WriteDue() {
  const Clock::time_point now = Clock::now();
  while (!output_.empty() && output_.front().due <= now) {
    Bytes& bytes = output_.front().bytes;
    if (!clientPresent_) {
      output_.pop_front();  // nobody listens
      continue;
    }
    const ssize_t written = write(terminal_.BoardSide(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;  // when there is room
      Fail("cannot write to the pseudo-terminal");
    }
    bytes.erase(bytes.begin(), bytes.begin() + written);
    if (!bytes.empty()) return;
    output_.pop_front();
  }
}

// Until the next write is due; nothing (no limit) when nothing waits or when a
// due write waits for room in the line, which poll reports.
std::optional<Server::Clock::duration> Server::PollTimeout() const {
  if (output_.empty()) return std::nullopt;
  const Clock::duration wait = output_.front().due - Clock::now();
  if (wait <= Clock::duration::zero()) return std::nullopt;
  return wait;
}

void Server::ReportUnexpected() {
  const auto& unexpected = board_.Unexpected();
  for (; unexpectedReported_ < unexpected.size(); ++unexpectedReported_) {
    std::cerr << "vantrel-boardsim: " << unexpected[unexpectedReported_].Describe() << std::endl;
  }
}

}  // namespace vantrel::boardsim
