/*
 * Turns each byte the PC sends into the board's answer. Receive records the byte, and Dispatch
 * then starts the command registered under it while idle, passes it to the running command,
 * honours it as a stop, or records it as unexpected without answering. Every reply and stream goes
 * through the fault injector in Send or ShapeStream. Stream writes are flagged so that a later
 * stop in the same batch can withdraw them. running_ borrows a handler owned by commands_ and is
 * cleared when the command finishes, is stopped, is spoilt at acknowledgement or is replaced.
 */
#include "boardsim/board.h"

#include <algorithm>
#include <utility>

#include "boardsim/boot_loader.h"
#include "boardsim/pc_connect.h"
#include "boardsim/ram_test.h"
#include "boardsim/rom_read.h"
#include "platform/number_text.h"

namespace vantrel::boardsim {

namespace {

// Several bytes at once: the responses one after the other. A stop among them
// ends a stream begun by an earlier byte before any of it was sent.
void Append(Response& into, Response&& from) {
  // E.g. a ROM read's code and a stop in one batch: the read's acknowledgement stays, its stream
  // words are dropped, and the stop's 4 follows.
  if (from.endsStream) {
    std::erase_if(into.writes, [](const Write& write) { return write.stream; });
    into.endsStream = true;
  }
  for (Write& write : from.writes) into.writes.push_back(std::move(write));
  // One hang-up anywhere in the batch makes the whole batch hang up.
  into.hangUp = into.hangUp || from.hangUp;
  // Only a response that brought stream writes sets the item size, so a later plain reply leaves
  // it as it was.
  if (std::any_of(from.writes.begin(), from.writes.end(), [](const Write& w) { return w.stream; })) {
    into.streamItemSize = from.streamItemSize;
  }
}

}  // namespace

std::string UnexpectedByte::Describe() const {
  return "unexpected byte 0x" + IntToHex(value, 2) + " (" + std::to_string(value) + ") at offset " +
         std::to_string(offset) + " " + context;
}

Board::Board(BoardSettings settings) : faults_(settings.faults, settings.seed) {
  // The commands the board knows; each lives in its own file.
  AddCommand(kPcConnectCode, std::make_unique<PcConnect>(settings.version));
  AddCommand(kBootCode, std::make_unique<BootLoader>(settings.boot));
  AddCommand(kRomReadCode, std::make_unique<RomRead>(std::move(settings.roms), settings.faults));
  AddCommand(kRamTestCode, std::make_unique<RamTest>(std::move(settings.failingRegisters), settings.faults));
}

void Board::AddCommand(std::uint8_t code, std::unique_ptr<CommandHandler> handler) {
  // Without this, running_ would point at the destroyed handler. operator[] also creates an empty
  // entry for a new code, which Dispatch passes over.
  if (running_ == commands_[code].get()) running_ = nullptr;  // replacing it ends it
  commands_[code] = std::move(handler);
}

Response Board::Receive(std::uint8_t byte) {
  // Recorded before dispatch, so Refuse can take this byte's offset as received_.size() - 1.
  received_.push_back(byte);
  return Dispatch(byte);
}

Response Board::Receive(std::span<const std::uint8_t> bytes) {
  Response response;
  // Each byte goes through the single-byte overload, so it is recorded and dispatched in turn
  // before the next is looked at.
  for (std::uint8_t byte : bytes) Append(response, Receive(byte));
  return response;
}

Response Board::Receive(std::string_view bytes) {
  Response response;
  // The cast keeps bytes above 0x7F at their value, whatever the signedness of char.
  for (char byte : bytes) Append(response, Receive(static_cast<std::uint8_t>(byte)));
  return response;
}

Response Board::Dispatch(std::uint8_t byte) {
  if (running_ == nullptr) {
    auto command = commands_.find(byte);
    // A code with no handler, or with an empty entry, falls through to the stop check or to
    // refusal.
    if (command != commands_.end() && command->second) {
      running_ = command->second.get();
      Step step = running_->Start();
      // A board that acknowledges wrongly has lost the command.
      if (step.outcome != Step::Outcome::Running || faults_.SpoilsAcknowledgements()) running_ = nullptr;
      return Send(std::move(step), true);
    }
    if (byte == kStopCode) return Stop();
    return Refuse(byte);
  }

  Step step = running_->Receive(byte);
  // The command keeps running after a refused byte; only a 4 it cannot use stops it.
  if (step.outcome == Step::Outcome::NotExpected) {
    if (byte == kStopCode) return Stop();
    return Refuse(byte);
  }
  if (step.outcome == Step::Outcome::Finished) running_ = nullptr;
  return Send(std::move(step), false);
}

Response Board::Stop() {
  // Stopping a command also ends whatever it was still sending.
  const bool interrupts = running_ != nullptr;
  running_ = nullptr;
  Step stop{{kStopCode}, Step::Outcome::Finished};
  stop.endsStream = interrupts;
  return Send(std::move(stop), false);
}

// After a stop or a finished command there is no running handler, so this returns an empty
// response.
Response Board::MoreStream() { return running_ ? ShapeStream(running_->MoreStream()) : Response{}; }

Response Board::ShapeStream(Bytes stream) {
  Response response = faults_.Shape(std::move(stream), false);
  for (Write& write : response.writes) write.stream = true;
  return response;
}

Response Board::Send(Step step, bool acknowledgement) {
  Response response = faults_.Shape(std::move(step.reply), acknowledgement);
  if (!step.stream.empty()) {
    Response stream = ShapeStream(std::move(step.stream));
    // The pause goes on the first stream write only, so the plain reply reaches the PC before the
    // stream begins.
    if (!stream.writes.empty()) stream.writes.front().pauseBefore += step.streamPause;
    for (Write& write : stream.writes) response.writes.push_back(std::move(write));
    response.hangUp = response.hangUp || stream.hangUp;
    response.streamItemSize = step.streamItemSize;
  }
  response.endsStream = step.endsStream;
  return response;
}

Response Board::Refuse(std::uint8_t byte) {
  // E.g. "during the boot loader (block at 0x0100, 4 words buffered)". The empty response means
  // the PC gets no answer.
  std::string context = running_ ? "during " + running_->Describe() : "while idle";
  unexpected_.push_back({received_.size() - 1, byte, std::move(context)});
  return {};
}

}  // namespace vantrel::boardsim
