#pragma once
// The reader board as the PC sees it across the serial line, without the line:
// fed the bytes the PC sends, it answers with the bytes to send back. It keeps
// every byte it receives and reports any byte it does not expect, which it
// never answers.
//
// While idle, the board starts the command whose code arrives. Stop (code 4)
// is honoured while idle and whenever the running command has no use for the
// byte: the board answers 4 and is idle again.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boardsim/boot_loader.h"
#include "boardsim/command_handler.h"
#include "boardsim/faults.h"
#include "boardsim/response.h"
#include "boardsim/rom_image.h"

namespace vantrel::boardsim {

inline constexpr std::uint8_t kDefaultVersion = 23;

struct BoardSettings {
  std::uint8_t version = kDefaultVersion;  // firmware version told by PC Connect
  FaultSettings faults;
  std::uint64_t seed = 0;  // for the faults' random choices
  BootLoaderSettings boot;
  std::vector<RomImage> roms;           // the chips a ROM read finds, by start address
  std::set<int> failingRegisters;       // RAM registers (0..255) that read back wrong
};

struct UnexpectedByte {
  std::size_t offset = 0;  // among all bytes received, from 0
  std::uint8_t value = 0;
  std::string context;  // what the board was doing: "while idle", "during PC Connect"

  // E.g. "unexpected byte 0x05 (5) at offset 3 while idle".
  std::string Describe() const;
};

class Board {
 public:
  explicit Board(BoardSettings settings = {});

  Response Receive(std::uint8_t byte);
  Response Receive(std::span<const std::uint8_t> bytes);
  Response Receive(std::string_view bytes);

  // A command of its own, served from now on (replaces one with the same code).
  void AddCommand(std::uint8_t code, std::unique_ptr<CommandHandler> handler);

  // The next part of a stream that goes on until a stop code arrives (the
  // words of a ROM read); nothing when no such stream runs.
  Response MoreStream();

  // The PC closed the port: a running command ends there.
  void ClientLeft() { running_ = nullptr; }

  const Bytes& Received() const { return received_; }
  const std::vector<UnexpectedByte>& Unexpected() const { return unexpected_; }
  bool Idle() const { return running_ == nullptr; }
  bool HungUp() const { return faults_.HungUp(); }
  std::size_t BytesSent() const { return faults_.BytesSent(); }

 private:
  Response Dispatch(std::uint8_t byte);
  Response Stop();
  Response Send(Step step, bool acknowledgement);
  Response ShapeStream(Bytes stream);
  Response Refuse(std::uint8_t byte);

  std::map<std::uint8_t, std::unique_ptr<CommandHandler>> commands_;
  CommandHandler* running_ = nullptr;
  FaultInjector faults_;
  Bytes received_;
  std::vector<UnexpectedByte> unexpected_;
};

}  // namespace vantrel::boardsim
