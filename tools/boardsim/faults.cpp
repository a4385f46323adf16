/*
 * Reads fault names typed on the command line into FaultSettings, describes them back in a fixed
 * order, and applies them through FaultInjector. Shape alters one reply's first byte, doubles it
 * or splits it into two timed writes, then hands the result to HangUpWhenDue. HangUpWhenDue counts
 * bytes across every call and cuts the writes when hangup-after is reached. After that cut, each
 * later Shape returns an empty response.
 */
#include "boardsim/faults.h"

#include <algorithm>
#include <utility>

#include "boardsim/command_line_numbers.h"

namespace vantrel::boardsim {

namespace {

constexpr std::uint64_t kLongestGapMs = 60'000;

// Shown after an unknown name, so the user sees every accepted spelling.
const char* const kFaultList =
    "silence, wrong-first-byte[=BYTE], split-reply[=MS], double-reply, hangup-after=N, "
    "wrong-ack=STEP, stall-after=N, wrong-final=BYTE, silent-final or endless-stream";
// Parameter steps run from 0 to 4, with 0 being the command byte, so wrong-ack=5 is refused.
constexpr std::uint64_t kLastParameterStep = 4;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::optional<std::string> AddFault(std::string_view text, FaultSettings& faults) {
  // Only the first '=' splits the name from the value; a value holding another '=' fails to parse
  // as a number and is reported.
  const std::size_t equals = text.find('=');
  const std::string_view name = text.substr(0, equals);
  const bool hasValue = equals != std::string_view::npos;
  const std::string_view value = hasValue ? text.substr(equals + 1) : std::string_view();
  // For faults that are plain flags: giving them a value is an error.
  auto noValue = [&]() -> std::optional<std::string> {
    if (hasValue) return "the fault " + Quoted(name) + " takes no value";
    return std::nullopt;
  };

  if (name == "silence") {
    faults.silence = true;
    return noValue();
  }
  if (name == "double-reply") {
    faults.doubleReply = true;
    return noValue();
  }
  // The value is optional here: without it, unless an earlier wrong-first-byte=BYTE set one, Shape
  // draws a new byte from the seed for each acknowledgement.
  if (name == "wrong-first-byte") {
    faults.wrongFirstByte = true;
    if (!hasValue) return std::nullopt;
    auto byte = ParseUnsigned(value, 255);
    if (!byte) return "the fault wrong-first-byte takes a byte value from 0 to 255, not " + Quoted(value);
    faults.wrongFirstByteValue = static_cast<std::uint8_t>(*byte);
    return std::nullopt;
  }
  if (name == "split-reply") {
    // Set before the value is read, so a bare split-reply gets the 100 ms default; split-reply=0
    // keeps the two writes but with no pause between them.
    faults.splitReplyGap = kDefaultSplitGap;
    if (!hasValue) return std::nullopt;
    auto ms = ParseUnsigned(value, kLongestGapMs);
    if (!ms) {
      return "the fault split-reply takes a gap in milliseconds from 0 to " +
             std::to_string(kLongestGapMs) + ", not " + Quoted(value);
    }
    faults.splitReplyGap = std::chrono::milliseconds(*ms);
    return std::nullopt;
  }
  if (name == "hangup-after") {
    auto count = hasValue ? ParseUnsigned(value, SIZE_MAX) : std::nullopt;
    if (!count) return "the fault hangup-after needs a number of bytes, as in hangup-after=3";
    faults.hangUpAfterBytes = static_cast<std::size_t>(*count);
    return std::nullopt;
  }
  // Faults of the ROM read and the RAM test.
  if (name == "wrong-ack") {
    auto step = hasValue ? ParseUnsigned(value, kLastParameterStep) : std::nullopt;
    if (!step) return "the fault wrong-ack needs a parameter step from 0 to 4, as in wrong-ack=2";
    faults.wrongAckAtStep = static_cast<int>(*step);
    return std::nullopt;
  }
  if (name == "stall-after") {
    auto count = hasValue ? ParseUnsigned(value, SIZE_MAX) : std::nullopt;
    if (!count) return "the fault stall-after needs a number of words, as in stall-after=100";
    faults.stallAfterItems = static_cast<std::size_t>(*count);
    return std::nullopt;
  }
  if (name == "silent-final") {
    faults.silentFinal = true;
    return noValue();
  }
  if (name == "endless-stream") {
    faults.endlessStream = true;
    return noValue();
  }
  if (name == "wrong-final") {
    auto byte = hasValue ? ParseUnsigned(value, 255) : std::nullopt;
    if (!byte) return "the fault wrong-final needs a byte value from 0 to 255, as in wrong-final=7";
    faults.wrongFinalByte = static_cast<std::uint8_t>(*byte);
    return std::nullopt;
  }
  return "unknown fault " + Quoted(text) + "; the faults are " + kFaultList;
}

Bytes FinalReply(const FaultSettings& faults) {
  if (faults.silentFinal) return {};
  // 4 is the normal end byte; silent-final wins over wrong-final when both are set.
  return {faults.wrongFinalByte.value_or(std::uint8_t{4})};
}

std::string DescribeFaults(const FaultSettings& faults) {
  std::string text;
  // Joins with single spaces; the order below is fixed, not the order in which the faults were
  // typed.
  auto add = [&](const std::string& fault) { text += (text.empty() ? "" : " ") + fault; };
  if (faults.silence) add("silence");
  if (faults.wrongFirstByte) {
    add(faults.wrongFirstByteValue ? "wrong-first-byte=" + std::to_string(*faults.wrongFirstByteValue)
                                   : "wrong-first-byte");
  }
  // split-reply always carries its gap once set, so a bare split-reply is described as
  // split-reply=100.
  if (faults.splitReplyGap) add("split-reply=" + std::to_string(faults.splitReplyGap->count()));
  if (faults.doubleReply) add("double-reply");
  if (faults.hangUpAfterBytes) add("hangup-after=" + std::to_string(*faults.hangUpAfterBytes));
  if (faults.wrongAckAtStep) add("wrong-ack=" + std::to_string(*faults.wrongAckAtStep));
  if (faults.stallAfterItems) add("stall-after=" + std::to_string(*faults.stallAfterItems));
  if (faults.wrongFinalByte) add("wrong-final=" + std::to_string(*faults.wrongFinalByte));
  if (faults.silentFinal) add("silent-final");
  if (faults.endlessStream) add("endless-stream");
  return text.empty() ? "none" : text;
}

FaultInjector::FaultInjector(FaultSettings faults, std::uint64_t seed)
    : faults_(std::move(faults)), random_(seed) {}

std::uint64_t FaultInjector::Draw(std::uint64_t bound) { return random_() % bound; }

Response FaultInjector::Shape(Bytes reply, bool acknowledgement) {
  Response response;
  // Nothing is written, and nothing counts toward hangup-after.
  if (hungUp_ || faults_.silence || reply.empty()) return response;

  // The offset 1 + Draw(255) is 1 to 255, added mod 256, so the byte always changes: 0x06 with a
  // draw of 254 becomes 261, which wraps to 0x05.
  if (faults_.wrongFirstByte && acknowledgement) {
    // Any of the 255 other values, unless the caller chose one.
    reply.front() = faults_.wrongFirstByteValue
                        ? *faults_.wrongFirstByteValue
                        : static_cast<std::uint8_t>(reply.front() + 1 + Draw(255));
  }
  // Doubled before splitting, so the cut may fall inside either copy.
  if (faults_.doubleReply) reply.insert(reply.end(), reply.begin(), reply.end());

  if (faults_.splitReplyGap && reply.size() >= 2) {
    // cut runs from 1 to size-1, so both writes hold at least one byte; a 3-byte reply is cut
    // after byte 1 or byte 2.
    const auto cut = static_cast<std::ptrdiff_t>(1 + Draw(reply.size() - 1));
    response.writes.push_back({{}, Bytes(reply.begin(), reply.begin() + cut)});
    response.writes.push_back({*faults_.splitReplyGap, Bytes(reply.begin() + cut, reply.end())});
  } else {
    response.writes.push_back({{}, std::move(reply)});
  }
  HangUpWhenDue(response);
  return response;
}

// Cuts the writes at the byte count of hangup-after; the line closes once the
// count is reached, even in the middle of a reply.
void FaultInjector::HangUpWhenDue(Response& response) {
  if (!faults_.hangUpAfterBytes) {
    for (const Write& write : response.writes) sent_ += write.bytes.size();
    return;
  }
  const std::size_t limit = *faults_.hangUpAfterBytes;
  std::vector<Write> kept;
  for (Write& write : response.writes) {
    // sent_ never passes limit: reaching it sets hungUp_, after which Shape returns before getting
    // here.
    const std::size_t room = limit - sent_;
    // With limit 3 and 1 byte already sent, a 4-byte write is cut to 2 bytes and later writes are
    // dropped; a write that lands exactly on the limit also hangs up.
    if (write.bytes.size() >= room) {
      write.bytes.resize(room);
      sent_ += room;
      if (!write.bytes.empty()) kept.push_back(std::move(write));
      hungUp_ = true;
      break;
    }
    sent_ += write.bytes.size();
    kept.push_back(std::move(write));
  }
  response.writes = std::move(kept);
  response.hangUp = hungUp_;
}

}  // namespace vantrel::boardsim
