#pragma once
// The serial port in memory: records every byte the program sends, open or
// not, and opens, fails or pends as the test says.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/serial_port.h"

namespace vantrel::fakes {

class FakePort : public SerialPort {
 public:
  PortOpening SetComNumber(int number) override {
    if (failSetNumber) {
      open = false;
      return PortOpening::kFailed;
    }
    comNumber = number;
    return PortOpening::kDone;
  }
  PortOpening Open() override {
    ++openCalls;
    pending = pendOpen;  // a new open gives up one still pending
    if (pending) return PortOpening::kPending;
    open = !failOpen;
    return open ? PortOpening::kDone : PortOpening::kFailed;
  }
  void OnOpenSettled(std::function<void(bool opened)> handler) override { settled = std::move(handler); }
  // Settles the pending open as the retry timer would: it opened, or failed
  // as failOpen and openFailure say.
  void SettleOpen() {
    if (!std::exchange(pending, false)) return;
    open = !failOpen;
    if (settled) settled(open);
  }
  bool IsOpen() const override { return open; }
  std::optional<PortOpenFailure> LastOpenFailure() const override { return failOpen ? openFailure : std::nullopt; }
  int ComNumber() const override { return comNumber; }
  std::string DevicePath() const override { return device; }
  void PutChar(std::uint8_t byte) override { sent.push_back(static_cast<char>(byte)); }
  void PutString(std::string_view bytes) override { sent.append(bytes); }
  // The tests hand the cycle every arrival themselves: nothing waits here.
  void FlushInBuffer() override { ++flushes; }

  bool open = true;
  bool failOpen = false;
  bool failSetNumber = false;
  bool pendOpen = false;  // Open pends until SettleOpen
  bool pending = false;
  std::optional<PortOpenFailure> openFailure;  // told when an open fails
  int comNumber = 0;
  std::string device;  // named in messages; empty: the port cannot tell
  int openCalls = 0;
  int flushes = 0;
  std::string sent;
  std::function<void(bool)> settled;
};

}  // namespace vantrel::fakes
