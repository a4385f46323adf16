#pragma once
// What the simulated board does in answer to the bytes it receives: the bytes it
// writes back, each write possibly after a pause, and whether it then hangs up.

#include <chrono>
#include <cstdint>
#include <vector>

namespace vantrel::boardsim {

using Bytes = std::vector<std::uint8_t>;

struct Write {
  std::chrono::milliseconds pauseBefore{0};  // after the previous write
  Bytes bytes;                               // sent together, in one write

  bool operator==(const Write&) const = default;
};

struct Response {
  std::vector<Write> writes;
  bool hangUp = false;  // close the line once the writes are out
  bool dropUnsent = false;  // first forget what earlier responses have not yet sent

  // Every byte of every write, in order.
  Bytes AllBytes() const;
  bool Empty() const { return writes.empty() && !hangUp; }

  bool operator==(const Response&) const = default;
};

}  // namespace vantrel::boardsim
