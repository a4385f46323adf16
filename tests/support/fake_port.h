#pragma once
// The serial port in memory: records every byte the program sends, open or
// not, and opens or fails as the test says.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace vantrel::fakes {

class FakePort : public SerialPort {
 public:
  bool SetComNumber(int number) override {
    if (failSetNumber) {
      open = false;
      return false;
    }
    comNumber = number;
    return true;
  }
  bool Open() override {
    ++openCalls;
    open = !failOpen;
    return open;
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
  std::optional<PortOpenFailure> openFailure;  // told when an open fails
  int comNumber = 0;
  std::string device;  // named in messages; empty: the port cannot tell
  int openCalls = 0;
  int flushes = 0;
  std::string sent;
};

}  // namespace vantrel::fakes
