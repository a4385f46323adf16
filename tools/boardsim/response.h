#pragma once
// What the simulated board does in answer to the bytes it receives: the bytes it
// writes back, each write possibly after a pause, and whether it then hangs up.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel::boardsim {

using Bytes = std::vector<std::uint8_t>;

struct Write {
  std::chrono::milliseconds pauseBefore{0};  // after the previous write
  Bytes bytes;                               // sent together, in one write
  bool stream = false;  // part of what a command sends of its own accord (words, status bytes)

  bool operator==(const Write&) const = default;
};

struct Response {
  std::vector<Write> writes;
  bool hangUp = false;  // close the line once the writes are out
  // A stop code reached the board while it streamed: the stream ends once the
  // item on the wire is out, then the writes follow. The line decides when
  // the stop takes effect (its latency).
  bool endsStream = false;
  std::size_t streamItemSize = 1;  // bytes of one stream item: 2 for a word

  // Every byte of every write, in order.
  Bytes AllBytes() const;
  bool Empty() const { return writes.empty() && !hangUp; }

  bool operator==(const Response&) const = default;
};

}  // namespace vantrel::boardsim
