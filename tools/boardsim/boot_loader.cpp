/*
 * Plays the boot loader command. Receive sends each byte to Command when a command byte is due and
 * otherwise to Operand, which gathers the operands of the command before it. A block must be
 * started with its address, filled by buffer packets to 32 words, written, and then verified.
 * Command refuses any step out of that order with NotExpected, and the board then treats the byte
 * as a stop or as unexpected. Written blocks collect in flashed_ by address and are saved to the
 * flash file at every exit.
 */
#include "boardsim/boot_loader.h"

#include <filesystem>
#include <fstream>

#include "platform/number_text.h"

namespace vantrel::boardsim {
namespace {

constexpr std::uint8_t kInit = 0x00;
constexpr std::uint8_t kBuffer = 0x01;
constexpr std::uint8_t kWrite = 0x02;
constexpr std::uint8_t kVerify = 0x03;
constexpr std::uint8_t kEepromWrite = 0x05;
constexpr std::uint8_t kExit = 0x06;

constexpr std::size_t kWordsPerPacket = 4;

// Every step but exit keeps the command running.
Step Reply(Bytes bytes) { return {std::move(bytes), Step::Outcome::Running}; }
Step NotExpected() { return {{}, Step::Outcome::NotExpected}; }

}  // namespace

// E.g. a block at 256 whose words are 1, 2, … gives "256~1~2~…~" and a newline; the map yields
// blocks in ascending address order.
std::string FlashText(const FlashMemory& memory) {
  std::string text;
  for (const auto& [address, words] : memory) {
    text += std::to_string(address) + '~';
    for (std::uint16_t word : words) text += std::to_string(word) + '~';
    text += '\n';
  }
  return text;
}

// Only the transfer state is reset. flashed_, the counters, eepromWrites_ and silent_ carry over,
// so block numbering continues across starts and a silent loader stays silent.
Step BootLoader::Start() {
  awaiting_ = Awaiting::Command;
  operands_.clear();
  blockAddress_.reset();
  buffer_.clear();
  written_ = false;
  return Reply({kBootCode});
}

Step BootLoader::Receive(std::uint8_t byte) {
  // Even a stop code is swallowed here, since the board only honours a stop after NotExpected.
  if (silent_) return Reply({});  // takes everything, answers nothing
  if (awaiting_ == Awaiting::Command) return Command(byte);
  return Operand(byte);
}

Step BootLoader::Command(std::uint8_t byte) {
  switch (byte) {
    case kEepromWrite:
      awaiting_ = Awaiting::EepromOperands;
      return Reply({kEepromWrite});
    case kInit:
      awaiting_ = Awaiting::BlockAddress;
      return Reply({});
    case kBuffer:
      // At four words a packet, eight packets fill a 32-word block; a ninth is refused.
      if (!blockAddress_ || written_ || buffer_.size() >= kBootBlockWords) return NotExpected();
      awaiting_ = Awaiting::Words;
      return Reply({});
    case kWrite: {
      // The block is created zero-filled on first use and then fully overwritten; writing the same
      // address again replaces it.
      if (!blockAddress_ || written_ || buffer_.size() != kBootBlockWords) return NotExpected();
      FlashBlock& block = flashed_[*blockAddress_];
      std::copy(buffer_.begin(), buffer_.end(), block.begin());
      written_ = true;
      return Reply({kWrite});
    }
    case kVerify: {
      // Verify closes the block, so the next buffer or write needs a new init first.
      if (!written_) return NotExpected();
      written_ = false;
      blockAddress_.reset();
      ++blocksVerified_;
      // Counting starts at 1, so a setting of 2 fails the second verify. The failed block still
      // stays in flashed_.
      const bool fails = settings_.failVerifyOfBlock == blocksVerified_;
      return Reply({kVerify, fails ? kBootNotVerified : kBootVerified});
    }
    case kExit:
      ++exits_;
      SaveFlashFile();
      return {{kExit}, Step::Outcome::Finished};
    default:
      return NotExpected();  // Stop among them: the board honours it
  }
}

Step BootLoader::Operand(std::uint8_t byte) {
  // The Command case below cannot be reached through Receive, which sends only other states here.
  operands_.push_back(byte);
  switch (awaiting_) {
    case Awaiting::EepromOperands:
      if (operands_.size() < 2) return Reply({});
      eepromWrites_.emplace_back(operands_[0], operands_[1]);
      operands_.clear();
      awaiting_ = Awaiting::Command;
      return Reply({kEepromWrite});
    case Awaiting::BlockAddress:
      if (operands_.size() < 2) return Reply({});
      ++blocksStarted_;
      awaiting_ = Awaiting::Command;
      // Low byte first: 0x00 then 0x01 gives 256.
      blockAddress_ = operands_[0] + operands_[1] * 256;
      operands_.clear();
      buffer_.clear();
      written_ = false;
      // The init of that block gets no acknowledgement, and nothing after it does either.
      if (settings_.silentFromBlock == blocksStarted_) {
        silent_ = true;
        return Reply({});
      }
      return Reply({kInit});
    case Awaiting::Words:
      if (operands_.size() < kWordsPerPacket * 2) return Reply({});
      // Pairs are low then high: 0x34, 0x12 gives 0x1234.
      for (std::size_t i = 0; i < operands_.size(); i += 2) {
        buffer_.push_back(static_cast<std::uint16_t>(operands_[i] + operands_[i + 1] * 256));
      }
      operands_.clear();
      awaiting_ = Awaiting::Command;
      return Reply({kBuffer});
    case Awaiting::Command: break;
  }
  return NotExpected();
}

std::string BootLoader::Describe() const {
  if (!blockAddress_) return Name();
  return Name() + " (block at 0x" + IntToHex(static_cast<std::uint32_t>(*blockAddress_), 4) + ", " + std::to_string(buffer_.size()) + " words buffered)";
}

// Written whole and renamed into place, so a reader never sees half a file.
void BootLoader::SaveFlashFile() const {
  // No file named: nothing is saved.
  if (settings_.flashFile.empty()) return;
  const std::string temporary = settings_.flashFile + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << FlashText(flashed_);
    // If the write fails, the rename is skipped and any earlier flash file stays as it was.
    if (!file.flush()) return;
  }
  std::error_code error;
  std::filesystem::rename(temporary, settings_.flashFile, error);
}

}  // namespace vantrel::boardsim
