#include "boardsim/line.h"

#include <algorithm>

namespace vantrel::boardsim {

void Line::Send(std::span<const std::uint8_t> bytes, Time now) {
  // One byte at a time, each answered when the board has heard it.
  for (std::uint8_t byte : bytes) {
    Time heard = now;
    if (settings_.pace) {
      inputEnd_ = std::max(now, inputEnd_) + kByteTimeAt19200Baud;
      heard = inputEnd_;
    }
    const Response response = board_.Receive(byte);
    if (response.endsStream) EndStream(heard);
    Queue(response, heard);
    if (response.endsStream || board_.Idle()) streamOrigin_.reset();
  }
}

std::optional<Line::Time> Line::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.front().due;
}

Line::Arrival Line::Take() {
  Arrival arrival;
  if (queue_.empty()) return arrival;
  arrival.due = queue_.front().due;
  // The next part of a stream may belong to the same piece.
  do {
    while (!queue_.empty() && queue_.front().due == arrival.due) {
      if (queue_.front().hangUp) {
        arrival.hangUpAfter = true;
      } else {
        arrival.bytes.push_back(queue_.front().value);
      }
      queue_.pop_front();
    }
    TopUpStream();
  } while (!queue_.empty() && queue_.front().due == arrival.due);
  return arrival;
}

void Line::ClientLeft() {
  queue_.clear();
  wireEnd_ = {};
  inputEnd_ = {};
  streamOrigin_.reset();
  board_.ClientLeft();
}

void Line::Queue(const Response& response, Time heard) {
  Time at = std::max(heard, wireEnd_);
  for (const Write& write : response.writes) {
    at += write.pauseBefore;
    if (write.stream && !streamOrigin_) {
      streamOrigin_ = at;
      streamItemSize_ = std::max<std::size_t>(1, response.streamItemSize);
      streamIndex_ = 0;
    }
    const Time byteTime = write.stream ? (settings_.pace ? kByteTimeAt19200Baud : kUnpacedStreamByteTime)
                                       : (settings_.pace ? kByteTimeAt19200Baud : Time{0});
    for (std::uint8_t byte : write.bytes) {
      if (write.stream && streamIndex_++ % streamItemSize_ == 0) itemStart_ = at;
      at += byteTime;
      queue_.push_back({at, itemStart_, Due(at), byte, write.stream, false});
    }
  }
  wireEnd_ = at;
  if (response.hangUp) {
    const Time due = queue_.empty() ? Due(at) : queue_.back().due;
    queue_.push_back({at, at, due, 0, false, true});
  }
}

// What the board sends until the stop takes effect, to the end of the item
// then on the wire, still goes out; the rest of the stream never does.
void Line::EndStream(Time heard) {
  if (!streamOrigin_) return;
  const Time cutoff = heard + settings_.latency;
  bool hangUp = false;
  while (!queue_.empty() && (queue_.back().hangUp || (queue_.back().stream && queue_.back().itemStart >= cutoff))) {
    hangUp = hangUp || queue_.back().hangUp;
    queue_.pop_back();
  }
  // The answer follows the last byte kept, and comes no sooner than the stop
  // reaches the board.
  wireEnd_ = std::max(cutoff, queue_.empty() ? heard : queue_.back().end);
  if (hangUp) queue_.push_back({wireEnd_, wireEnd_, queue_.empty() ? Due(wireEnd_) : queue_.back().due, 0, false, true});
}

// A stream that runs until the stop code arrives is asked for its next part
// when the line has taken all it had.
void Line::TopUpStream() {
  if (!streamOrigin_) return;
  if (std::any_of(queue_.begin(), queue_.end(), [](const Scheduled& s) { return s.stream; })) return;
  const Response more = board_.MoreStream();
  if (!more.Empty()) Queue(more, wireEnd_);
}

// While a stream runs, the adapter hands over what it holds at the end of each
// latency period; otherwise a byte goes through as soon as it is on the wire.
Line::Time Line::Due(Time end) const {
  if (!streamOrigin_ || settings_.latency.count() == 0) return end;
  const Time period = settings_.latency;
  const auto periods = (end - *streamOrigin_ + period - Time{1}) / period;
  return *streamOrigin_ + periods * period;
}

}  // namespace vantrel::boardsim
