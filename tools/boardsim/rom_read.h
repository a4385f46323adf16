#pragma once
// ROM read, command 2. The board acknowledges the command and each parameter
// with 2: the start address (its low 12 bits, two bytes, high byte first), the
// two bank-switch words (two bytes each) and the start-bank flag (one byte, 0
// or 1: the chip lies in the second bank). Then it streams the words from that
// address on, each ten-bit word left-aligned in 16 bits, high byte first: the
// chip's words, then those of the following addresses (another chip's where
// one lies there, else the blank word), round and round the 12-bit address
// space, until the stop code 4 reaches it. It finishes the word on the wire,
// answers 4 and is idle.

#include <cstdint>
#include <vector>

#include "boardsim/command_handler.h"
#include "boardsim/faults.h"
#include "boardsim/rom_image.h"

namespace vantrel::boardsim {

inline constexpr std::uint8_t kRomReadCode = 2;
// Read from an empty socket: every data line floats high.
inline constexpr std::uint16_t kBlankWord = 0x3FF;

class RomRead final : public CommandHandler {
 public:
  RomRead(std::vector<RomImage> images, const FaultSettings& faults);

  std::string Name() const override { return "ROM read"; }
  std::string Describe() const override;
  Step Start() override;
  Step Receive(std::uint8_t byte) override;
  Bytes MoreStream() override;

 private:
  enum class Stage { StartAddress, BankSwitchOut, BankSwitchIn, StartBank, Streaming, Silent };

  Step Acknowledge(Stage next);
  Bytes Lap();

  std::vector<RomImage> images_;
  FaultSettings faults_;
  Stage stage_ = Stage::StartAddress;
  int step_ = 0;         // parameter steps acknowledged
  Bytes parameter_;      // bytes of the parameter being received
  std::uint16_t address_ = 0;
  bool secondBank_ = false;
  std::size_t streamed_ = 0;  // words streamed in this read
  std::uint32_t reads_ = 0;   // reads streamed so far, for the flaky bits
};

// The two bytes the board sends for `word`.
Bytes WordBytes(std::uint16_t word);

}  // namespace vantrel::boardsim
