/*
 * Plays the ROM read command as a stage machine. After the command's acknowledgement it gathers
 * three two-byte parameters, high byte first (the 12-bit start address and two bank-switch words),
 * then a start-bank flag, acknowledging each through AcknowledgeParameter. The flag's
 * acknowledgement carries the first lap of words as two-byte items; MoreStream adds a lap each
 * time it is asked while streaming, until the stop code 4 brings the final reply. Each word comes
 * from the first image covering its address in the chosen bank, else the blank word, and passes
 * through FlakyWord with a count of reads so far. streamed_ counts words across all laps, so a
 * stall fault stops at an exact word.
 */
#include "boardsim/rom_read.h"

#include <utility>

#include "boardsim/parameter_acknowledgement.h"

namespace vantrel::boardsim {

namespace {

constexpr std::uint8_t kAcknowledgement = kRomReadCode;
constexpr std::uint16_t kAddressBits = 0xFFF;
constexpr std::size_t kAddressSpace = 0x1000;  // words a 12-bit address reaches
// The word 3FF becomes FFC0, sent FF then C0; the word 001 becomes 0040, sent 00 then 40.
constexpr int kWordShift = 6;                   // ten bits left-aligned in sixteen

}  // namespace

Bytes WordBytes(std::uint16_t word) {
  const auto aligned = static_cast<std::uint16_t>(word << kWordShift);
  return {static_cast<std::uint8_t>(aligned >> 8), static_cast<std::uint8_t>(aligned & 0xFF)};
}

RomRead::RomRead(std::vector<RomImage> images, const FaultSettings& faults)
    : images_(std::move(images)), faults_(faults) {}

std::string RomRead::Describe() const {
  switch (stage_) {
    case Stage::StartAddress: return "ROM read, awaiting the start address";
    case Stage::BankSwitchOut: return "ROM read, awaiting the first bank-switch word";
    case Stage::BankSwitchIn: return "ROM read, awaiting the second bank-switch word";
    case Stage::StartBank: return "ROM read, awaiting the start-bank flag (0 or 1)";
    case Stage::Streaming: return "ROM read, streaming words until the stop code 4";
    case Stage::Silent: return "ROM read, fallen silent";
  }
  return Name();
}

Step RomRead::Start() {
  step_ = 0;
  // Only the per-command counts are cleared; reads_ is not, so it keeps counting across reads.
  streamed_ = 0;
  parameter_.clear();
  return Acknowledge(Stage::StartAddress);
}

Step RomRead::Acknowledge(Stage next) {
  Step step = AcknowledgeParameter(kAcknowledgement, faults_, step_);
  if (step.outcome == Step::Outcome::Running) stage_ = next;
  return step;
}

Step RomRead::Receive(std::uint8_t byte) {
  switch (stage_) {
    case Stage::StartAddress:
    case Stage::BankSwitchOut:
    case Stage::BankSwitchIn: {
      parameter_.push_back(byte);
      // The first byte of a pair is only kept; the acknowledgement waits for the second.
      if (parameter_.size() < 2) return {};
      // High byte first: 01 then 23 give 123 hex.
      const auto value = static_cast<std::uint16_t>(parameter_[0] << 8 | parameter_[1]);
      parameter_.clear();
      if (stage_ == Stage::StartAddress) {
        // 1000 hex or above is refused without an acknowledgement or a change of stage.
        if (value > kAddressBits) return {{}, Step::Outcome::NotExpected};  // the program sends 12 bits
        address_ = value;
        return Acknowledge(Stage::BankSwitchOut);
      }
      // The bank-switch words matter to the chip, not to the board's answers.
      return Acknowledge(stage_ == Stage::BankSwitchOut ? Stage::BankSwitchIn : Stage::StartBank);
    }
    case Stage::StartBank: {
      if (byte > 1) return {{}, Step::Outcome::NotExpected};
      Step step = Acknowledge(Stage::Streaming);
      if (step.outcome != Step::Outcome::Running) return step;
      // The bank, the read count and the stream are set only when the flag is acknowledged
      // properly.
      secondBank_ = byte == 1;
      ++reads_;
      step.streamPause = kStreamSettle;
      step.stream = Lap();
      // Two bytes an item, so a stop cuts the stream only after a whole word.
      step.streamItemSize = 2;
      return step;
    }
    case Stage::Streaming: {
      if (byte != kStopCode) return {{}, Step::Outcome::NotExpected};
      // With the endless fault the stop is swallowed and the laps go on.
      if (faults_.endlessStream) return {};  // heard, and streamed past
      Step stop{FinalReply(faults_), Step::Outcome::Finished};
      stop.endsStream = true;
      return stop;
    }
    case Stage::Silent:
      return {};
  }
  return {{}, Step::Outcome::NotExpected};
}

Bytes RomRead::MoreStream() { return stage_ == Stage::Streaming ? Lap() : Bytes{}; }

// The whole address space once round from the start address: the chip's
// words, then whatever lies at the following addresses.
Bytes RomRead::Lap() {
  std::size_t count = kAddressSpace;
  // A stall fault at 5000 words gives a full first lap of 4096 words, then 5000 - 4096 = 904 words
  // in the second, after which the read falls silent and MoreStream adds nothing.
  if (faults_.stallAfterItems && *faults_.stallAfterItems - streamed_ < count) {
    count = *faults_.stallAfterItems - streamed_;
    stage_ = Stage::Silent;
  }
  streamed_ += count;
  Bytes bytes;
  bytes.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    // Addresses wrap within 12 bits: from start FF0, the word at i = 20 hex is read at address
    // 010.
    const auto address = static_cast<std::uint16_t>((address_ + i) & kAddressBits);
    std::size_t offset = 0;
    const RomImage* image = FindRomImage(images_, address, secondBank_, offset);
    // No image covers the address: the board sends the blank word, as from an empty socket.
    const std::uint16_t word = image ? image->words[offset] : kBlankWord;
    // The address as the program shows it, bank included.
    const std::uint32_t shown = image ? image->start + static_cast<std::uint32_t>(offset)
                                      : (secondBank_ ? 0x10000u : 0u) + address;
    // reads_ goes to FlakyWord, so each read can flip bits differently.
    const Bytes wordBytes = WordBytes(FlakyWord(faults_.flakyBits, shown, word, reads_));
    bytes.insert(bytes.end(), wordBytes.begin(), wordBytes.end());
  }
  return bytes;
}

}  // namespace vantrel::boardsim
