#pragma once
// PC Connect, command 1: the board answers 1, then its firmware version
// number, and is idle again.

#include <cstdint>

#include "boardsim/command_handler.h"

namespace vantrel::boardsim {

inline constexpr std::uint8_t kPcConnectCode = 1;

class PcConnect final : public CommandHandler {
 public:
  explicit PcConnect(std::uint8_t version) : version_(version) {}

  std::string Name() const override { return "PC Connect"; }
  Step Start() override;
  Step Receive(std::uint8_t byte) override;

 private:
  std::uint8_t version_;
};

}  // namespace vantrel::boardsim
