#pragma once
// Faults the simulated board can be told to show, by name, so that tests and
// demonstrations see how the program copes with a misbehaving board. Where a
// fault needs a random choice it draws from a generator seeded by the caller,
// so a run can be repeated exactly.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "boardsim/flaky_bits.h"
#include "boardsim/response.h"

namespace vantrel::boardsim {

inline constexpr std::chrono::milliseconds kDefaultSplitGap{100};
// What a wrong acknowledgement of a parameter sends: no command's code.
inline constexpr std::uint8_t kWrongAcknowledgement = 0xEE;

struct FaultSettings {
  bool silence = false;         // never answer
  bool wrongFirstByte = false;  // a command's acknowledgement starts with a wrong byte
  std::optional<std::uint8_t> wrongFirstByteValue;  // empty: drawn from the seed
  std::optional<std::chrono::milliseconds> splitReplyGap;  // a reply of 2 bytes or more comes as two writes
  bool doubleReply = false;                        // every reply is sent twice, in one write
  std::optional<std::size_t> hangUpAfterBytes;     // close the line after that many bytes
  // ROM read and RAM test: acknowledge parameter step N wrongly (0 is the
  // command byte) and drop the command; fall silent after N words or status
  // bytes of the stream; end with this byte instead of 4.
  std::optional<int> wrongAckAtStep;
  std::optional<std::size_t> stallAfterItems;
  std::optional<std::uint8_t> wrongFinalByte;
  bool silentFinal = false;  // ...or with nothing at all
  // ...or never end the stream: a read streams on past every stop code, the
  // passes of a RAM test start again instead of completing.
  bool endlessStream = false;
  // ROM read: words whose chosen bits flip on every n-th read (--flaky).
  std::vector<FlakyBits> flakyBits;

  bool operator==(const FaultSettings&) const = default;
};

// What the board answers to the stop code that ends a ROM read or a RAM test.
Bytes FinalReply(const FaultSettings& faults);

// Adds the fault that `text` names ("NAME" or "NAME=VALUE") to `faults`. On bad
// input returns the message to show.
std::optional<std::string> AddFault(std::string_view text, FaultSettings& faults);

// The faults as they would be typed, e.g. "split-reply=100 hangup-after=3",
// or "none".
std::string DescribeFaults(const FaultSettings& faults);

// Turns each reply the board means to send into what it really sends.
class FaultInjector {
 public:
  FaultInjector(FaultSettings faults, std::uint64_t seed);

  // `acknowledgement`: the reply is the first answer to a command byte.
  Response Shape(Bytes reply, bool acknowledgement);

  bool HungUp() const { return hungUp_; }
  bool SpoilsAcknowledgements() const { return faults_.wrongFirstByte && !faults_.silence; }
  std::size_t BytesSent() const { return sent_; }

 private:
  std::uint64_t Draw(std::uint64_t bound);  // uniform enough in [0, bound)
  void HangUpWhenDue(Response& response);

  FaultSettings faults_;
  std::mt19937_64 random_;  // its output is fixed by the standard, unlike distributions
  std::size_t sent_ = 0;
  bool hungUp_ = false;
};

}  // namespace vantrel::boardsim
