#include "boardsim/board.h"

#include <cstdio>
#include <utility>

#include "boardsim/boot_loader.h"
#include "boardsim/pc_connect.h"

namespace vantrel::boardsim {

namespace {

void Append(Response& into, Response&& from) {
  for (Write& write : from.writes) into.writes.push_back(std::move(write));
  into.hangUp = into.hangUp || from.hangUp;
}

}  // namespace

std::string UnexpectedByte::Describe() const {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(value));
  return "unexpected byte " + std::string(hex) + " (" + std::to_string(value) + ") at offset " +
         std::to_string(offset) + " " + context;
}

Board::Board(BoardSettings settings) : faults_(std::move(settings.faults), settings.seed) {
  // The commands the board knows; each lives in its own file.
  AddCommand(kPcConnectCode, std::make_unique<PcConnect>(settings.version));
  AddCommand(kBootCode, std::make_unique<BootLoader>(settings.boot));
}

void Board::AddCommand(std::uint8_t code, std::unique_ptr<CommandHandler> handler) {
  if (running_ == commands_[code].get()) running_ = nullptr;  // replacing it ends it
  commands_[code] = std::move(handler);
}

Response Board::Receive(std::uint8_t byte) {
  received_.push_back(byte);
  return Dispatch(byte);
}

Response Board::Receive(std::span<const std::uint8_t> bytes) {
  Response response;
  for (std::uint8_t byte : bytes) Append(response, Receive(byte));
  return response;
}

Response Board::Receive(std::string_view bytes) {
  Response response;
  for (char byte : bytes) Append(response, Receive(static_cast<std::uint8_t>(byte)));
  return response;
}

Response Board::Dispatch(std::uint8_t byte) {
  if (running_ == nullptr) {
    auto command = commands_.find(byte);
    if (command != commands_.end() && command->second) {
      running_ = command->second.get();
      Step step = running_->Start();
      if (step.outcome != Step::Outcome::Running) running_ = nullptr;
      return Send(std::move(step.reply), true);
    }
    if (byte == kStopCode) return Stop();
    return Refuse(byte);
  }

  Step step = running_->Receive(byte);
  if (step.outcome == Step::Outcome::NotExpected) {
    if (byte == kStopCode) return Stop();
    return Refuse(byte);
  }
  if (step.outcome == Step::Outcome::Finished) running_ = nullptr;
  return Send(std::move(step.reply), false);
}

Response Board::Stop() {
  running_ = nullptr;
  return Send({kStopCode}, false);
}

Response Board::Send(Bytes reply, bool acknowledgement) {
  return faults_.Shape(std::move(reply), acknowledgement);
}

Response Board::Refuse(std::uint8_t byte) {
  std::string context = running_ ? "during " + running_->Describe() : "while idle";
  unexpected_.push_back({received_.size() - 1, byte, std::move(context)});
  return {};
}

}  // namespace vantrel::boardsim
