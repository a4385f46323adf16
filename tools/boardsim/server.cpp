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
    : board_(board),
      terminal_(terminal),
      record_(record),
      stopDescriptor_(stopDescriptor),
      settings_(settings),
      line_(board, settings.line) {}

Line::Time Server::Now() const { return std::chrono::duration_cast<Line::Time>(Clock::now() - origin_); }

Server::Ending Server::Run() {
  for (;;) {
    WriteDue();
    if (hangUpQueued_) {
      terminal_.HangUpOnceHeard(clientPresent_ ? kHangUpPatience : std::chrono::milliseconds(0));
      return Ending::HungUp;
    }
    if (settings_.once && clientLeft_) return Ending::ClientLeft;

    pollfd watched[2] = {{stopDescriptor_, POLLIN, 0}, {terminal_.BoardSide(), POLLIN, 0}};
    nfds_t count = 1;
    std::optional<Clock::duration> timeout = PollTimeout();
    if (clientPresent_) {
      count = 2;
      if (!writing_.empty()) watched[1].events |= POLLOUT;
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
      line_.Send(bytes, Now());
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
      // The client closed the port: what it has not heard is lost, and the
      // next client starts with a free line and an idle board.
      clientLeft_ = true;
      line_.ClientLeft();
      writing_.clear();
      hangUpAfterWriting_ = false;
      terminal_.DiscardUnread();
    }
    clientPresent_ = false;
    return;
  }
}

void Server::WriteDue() {
  for (;;) {
    if (writing_.empty() && !hangUpAfterWriting_) {
      const std::optional<Line::Time> due = line_.NextDue();
      if (!due || *due > Now()) return;
      Line::Arrival arrival = line_.Take();
      if (!clientPresent_) {  // nobody listens
        hangUpQueued_ = hangUpQueued_ || arrival.hangUpAfter;
        continue;
      }
      writing_ = std::move(arrival.bytes);
      hangUpAfterWriting_ = arrival.hangUpAfter;
    }
    if (!writing_.empty()) {
      const ssize_t written = write(terminal_.BoardSide(), writing_.data(), writing_.size());
      if (written < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;  // when there is room
        Fail("cannot write to the pseudo-terminal");
      }
      writing_.erase(writing_.begin(), writing_.begin() + written);
      if (!writing_.empty()) return;
    }
    if (hangUpAfterWriting_) {
      hangUpAfterWriting_ = false;
      hangUpQueued_ = true;
      return;
    }
  }
}

// Until the next arrival is due; nothing (no limit) when nothing waits or when
// an arrival waits for room in the line, which poll reports.
std::optional<Server::Clock::duration> Server::PollTimeout() const {
  if (!writing_.empty()) return std::nullopt;
  const std::optional<Line::Time> due = line_.NextDue();
  if (!due) return std::nullopt;
  const Line::Time wait = *due - Now();
  if (wait <= Line::Time::zero()) return Clock::duration::zero();
  return wait;
}

void Server::ReportUnexpected() {
  const auto& unexpected = board_.Unexpected();
  for (; unexpectedReported_ < unexpected.size(); ++unexpectedReported_) {
    std::cerr << "vantrel-boardsim: " << unexpected[unexpectedReported_].Describe() << std::endl;
  }
}

}  // namespace vantrel::boardsim
