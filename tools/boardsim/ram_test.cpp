/*
 * Plays the RAM test command as a stage machine. Start acknowledges the command; each Receive then
 * takes one parameter byte, acknowledges it through AcknowledgeParameter and moves stage_ on,
 * unless the wrong-ack fault has just finished the command. The acknowledgement of the RAM size
 * also carries the status bytes of both passes, which StatusBytes builds from the first register's
 * bank and the failing set. The stop code 4 then ends the stream with the final reply, unless the
 * endless-stream fault has MoreStream deal out further passes; a stall fault cuts the bytes short
 * and leaves the command silent.
 */
#include "boardsim/ram_test.h"

#include <utility>

#include "boardsim/parameter_acknowledgement.h"

namespace vantrel::boardsim {

namespace {

// Every parameter, like the command itself, is acknowledged with its code 3.
constexpr std::uint8_t kAcknowledgement = kRamTestCode;
constexpr int kBankSize = 16;
constexpr int kLastRegister = 15;
constexpr int kLastReducedRegister = 8;
constexpr int kPasses = 2;

}  // namespace

RamTest::RamTest(std::set<int> failingRegisters, const FaultSettings& faults)
    : failing_(std::move(failingRegisters)), faults_(faults) {}

std::string RamTest::Describe() const {
  switch (stage_) {
    case Stage::RamStart: return "RAM test, awaiting the first register";
    case Stage::Reduced: return "RAM test, awaiting the reduced-test flag (0 or 1)";
    case Stage::RamSize: return "RAM test, awaiting the RAM size";
    case Stage::Passes: return "RAM test, awaiting the stop code 4 after its passes";
    case Stage::Silent: return "RAM test, fallen silent";
  }
  return Name();
}

Step RamTest::Start() {
  step_ = 0;
  // Step 0 is the command's own acknowledgement, so wrongAckAtStep 1 hits the first register, 2
  // the reduced flag and 3 the RAM size.
  return Acknowledge(Stage::RamStart);
}

Step RamTest::Acknowledge(Stage next) {
  Step step = AcknowledgeParameter(kAcknowledgement, faults_, step_);
  // On a wrong acknowledgement the stage stays put and the Finished outcome ends the command.
  if (step.outcome == Step::Outcome::Running) stage_ = next;
  return step;
}

Step RamTest::Receive(std::uint8_t byte) {
  switch (stage_) {
    case Stage::RamStart:
      ramStart_ = byte;
      return Acknowledge(Stage::Reduced);
    case Stage::Reduced:
      // A flag above 1 is refused without moving on, so the board keeps waiting for the flag.
      if (byte > 1) return {{}, Step::Outcome::NotExpected};
      reduced_ = byte == 1;
      return Acknowledge(Stage::RamSize);
    case Stage::RamSize: {
      // The size is taken as told; the bank decides which registers are tested.
      Step step = Acknowledge(Stage::Passes);
      if (step.outcome != Step::Outcome::Running) return step;
      // The whole status stream rides on this acknowledgement and starts after the settle pause.
      step.streamPause = kStreamSettle;
      step.stream = StatusBytes(reduced_);
      return step;
    }
    case Stage::Passes: {
      if (byte != kStopCode) return {{}, Step::Outcome::NotExpected};
      // With the endless fault the stop is swallowed and the command keeps running.
      if (faults_.endlessStream) return {};  // heard, and tested on
      Step stop{FinalReply(faults_), Step::Outcome::Finished};
      // The line finishes the status byte on the wire before the final reply.
      stop.endsStream = true;
      return stop;
    }
    case Stage::Silent:
      return {};
  }
  return {{}, Step::Outcome::NotExpected};
}

Bytes RamTest::StatusBytes(bool reduced) {
  const int last = reduced ? kLastReducedRegister : kLastRegister;
  // The first register picks the bank: 0x23 (35) gives 35 / 16 * 16 = 32, so registers 32 to 47,
  // or 32 to 40 when reduced, are looked up in failing_.
  const int bank = ramStart_ / kBankSize * kBankSize;
  Bytes bytes;
  for (int pass = 0; pass < kPasses; ++pass) {
    // Register 5 written sends F5.
    for (int n = 0; n <= last; ++n) bytes.push_back(static_cast<std::uint8_t>(kRegisterWritten | n));
    for (int n = 0; n <= last; ++n) {
      const bool fails = failing_.count(bank + n) != 0;
      // Register 5 reading back wrong sends 85, else 05.
      bytes.push_back(static_cast<std::uint8_t>((fails ? kRegisterFailed : 0) | n));
    }
  }
  // Only a stream that ends gets C0; an endless one goes on with whole new passes.
  if (!faults_.endlessStream) bytes.push_back(kPassesComplete);
  // A full stream is 2 × (16 + 16) + 1 = 65 bytes, a reduced one 37; a stall at 10 keeps 10 bytes
  // and the command falls silent, so the stop code goes unanswered.
  if (faults_.stallAfterItems && *faults_.stallAfterItems < bytes.size()) {
    bytes.resize(*faults_.stallAfterItems);
    stage_ = Stage::Silent;
  }
  return bytes;
}

Bytes RamTest::MoreStream() {
  // Another two passes, without C0, only while the endless fault keeps the test in its passes.
  return stage_ == Stage::Passes && faults_.endlessStream ? StatusBytes(reduced_) : Bytes{};
}

}  // namespace vantrel::boardsim
