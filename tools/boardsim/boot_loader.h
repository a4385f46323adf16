#pragma once
// The board's boot loader, command 0: it takes new firmware block by block.
//
//   PC: 0x05, then two operand bytes      board: 0x05 after each (EEPROM write)
//   PC: 0x00, address low, high           board: 0x00 (a block starts)
//   PC: 0x01 and four words, low/high     board: 0x01 (into the buffer)
//   PC: 0x02                              board: 0x02 (the buffer is written)
//   PC: 0x03                              board: 0x03, 0x0F (verified) or 0xF0
//   PC: 0x06                              board: 0x06 and leaves the boot loader
//
// It keeps the written words by block address so that tests can compare them
// with the image sent, and can be told to fail one block's verification or to
// fall silent when a given block starts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boardsim/command_handler.h"

namespace vantrel::boardsim {

inline constexpr std::uint8_t kBootCode = 0;
inline constexpr std::size_t kBootBlockWords = 32;
inline constexpr std::uint8_t kBootVerified = 0x0F;
inline constexpr std::uint8_t kBootNotVerified = 0xF0;

struct BootLoaderSettings {
  std::optional<std::size_t> failVerifyOfBlock;  // the n-th block verified (from 1) fails
  std::optional<std::size_t> silentFromBlock;    // no answer from the start of the n-th block (from 1) on
  std::string flashFile;  // empty: none; else the flashed blocks are written there at every exit

  bool operator==(const BootLoaderSettings&) const = default;
};

using FlashBlock = std::array<std::uint16_t, kBootBlockWords>;
// Written blocks by their first word's address.
using FlashMemory = std::map<int, FlashBlock>;

// The flash memory as text: one line a block in address order, its address and
// its 32 words in decimal, each followed by "~".
std::string FlashText(const FlashMemory& memory);

class BootLoader final : public CommandHandler {
 public:
  explicit BootLoader(BootLoaderSettings settings = {}) : settings_(std::move(settings)) {}

  std::string Name() const override { return "the boot loader"; }
  Step Start() override;
  Step Receive(std::uint8_t byte) override;
  std::string Describe() const override;

  const FlashMemory& Flashed() const { return flashed_; }
  // Every EEPROM write's two operands, in order.
  const std::vector<std::pair<std::uint8_t, std::uint8_t>>& EepromWrites() const { return eepromWrites_; }
  std::size_t BlocksStarted() const { return blocksStarted_; }
  std::size_t Exits() const { return exits_; }

 private:
  enum class Awaiting { Command, EepromOperands, BlockAddress, Words };

  Step Command(std::uint8_t byte);
  Step Operand(std::uint8_t byte);
  void SaveFlashFile() const;

  BootLoaderSettings settings_;
  Awaiting awaiting_ = Awaiting::Command;
  std::vector<std::uint8_t> operands_;  // of the packet being received
  std::optional<int> blockAddress_;     // of the block started
  std::vector<std::uint16_t> buffer_;   // its words so far
  bool written_ = false;                // the buffer went to flash, not yet verified
  bool silent_ = false;

  FlashMemory flashed_;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> eepromWrites_;
  std::size_t blocksStarted_ = 0;
  std::size_t blocksVerified_ = 0;
  std::size_t exits_ = 0;
};

}  // namespace vantrel::boardsim
