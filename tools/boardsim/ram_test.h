#pragma once
// RAM test, command 3. The board acknowledges the command and each parameter
// with 3: the first RAM register (one byte; its bank of 16 registers is
// tested), the reduced-test flag (0 or 1: registers 0 to 8 only, else 0 to
// 15) and the RAM size (one byte). Then it runs two passes; in each it writes
// every register, sending F0 + n for register n, then reads each back,
// sending n, with 80 hex added when the register read back wrong. C0 ends the
// passes; the board answers the stop code 4 with 4 and is idle.

#include <cstdint>
#include <set>

#include "boardsim/command_handler.h"
#include "boardsim/faults.h"

namespace vantrel::boardsim {

inline constexpr std::uint8_t kRamTestCode = 3;
inline constexpr std::uint8_t kRegisterWritten = 0xF0;
inline constexpr std::uint8_t kRegisterFailed = 0x80;
inline constexpr std::uint8_t kPassesComplete = 0xC0;

class RamTest final : public CommandHandler {
 public:
  // `failingRegisters`: register addresses (0..255) that read back wrong.
  RamTest(std::set<int> failingRegisters, const FaultSettings& faults);

  std::string Name() const override { return "RAM test"; }
  std::string Describe() const override;
  Step Start() override;
  Step Receive(std::uint8_t byte) override;
  Bytes MoreStream() override;

 private:
  enum class Stage { RamStart, Reduced, RamSize, Passes, Silent };

  Step Acknowledge(Stage next);
  Bytes StatusBytes(bool reduced);

  std::set<int> failing_;
  FaultSettings faults_;
  Stage stage_ = Stage::RamStart;
  int step_ = 0;
  std::uint8_t ramStart_ = 0;
  bool reduced_ = false;
};

}  // namespace vantrel::boardsim
