#include "board/ram_test.h"

#include <cstdint>
#include <string>

#include "platform/text.h"

namespace vantrel {
namespace {

constexpr std::uint8_t kAcknowledgement = cmdDATAchk;
constexpr std::uint8_t kHighBits = 0xF0;
constexpr std::uint8_t kWritten = 0xF0;
constexpr std::uint8_t kPassesComplete = 0xC0;
constexpr std::uint8_t kReadWrong = 0x80;
constexpr int kBankSize = 16;
constexpr int kLastRegister = 15;
constexpr int kLastReducedRegister = 8;

}  // namespace

void RamTest::WDbuttClick(const RamTestParameters& parameters, const std::function<bool()>& VoltWarning) {
  if (!cycle_.TestSerial() || !VoltWarning()) return;
  parameters_ = parameters;
  cycle_.PrepareForComs(cmdDATAchk, kStateRamTestFirst, "Cmd: Check Data...");
}

void RamTest::OnReply(CommandCycle& cycle) {
  switch (cycle.iRZindex) {
    case 1120: return Parameter(cycle, parameters_.iRamStart & 0xFF);
    case 1121: return Parameter(cycle, parameters_.reduced ? 1 : 0);
    case 1122: return Parameter(cycle, parameters_.iRamSize & 0xFF);
    case 1123: return Header(cycle);
    case 1124: return Passes(cycle);
    case 1125: return End(cycle);
    default: return;
  }
}

// 1120 to 1122: one acknowledgement, then the next parameter byte.
void RamTest::Parameter(CommandCycle& cycle, int value) {
  if (cycle.InStr.size() != 1) return;
  if (static_cast<std::uint8_t>(cycle.InStr[0]) != kAcknowledgement) return cycle.doRecError();
  cycle.InStr.clear();
  cycle.Port().PutChar(static_cast<std::uint8_t>(value));
  ++cycle.iRZindex;
}

// 1123: the last acknowledgement. The board starts its passes right after
// it, so status bytes that come in the same arrival are kept for 1124.
void RamTest::Header(CommandCycle& cycle) {
  const bool acknowledged = static_cast<std::uint8_t>(cycle.InStr[0]) == kAcknowledgement;
  if (cycle.InStr.size() != 1 && !acknowledged) return;
  if (!acknowledged) return cycle.doRecError();

  LogPane& log = cycle.Log();
  cycle.AddResultText(iresOk);
  log.AppendLine("RAM Memory Bank: " + std::to_string(parameters_.iRamStart / kBankSize) + ",   Size = $" +
                 IntToHex(static_cast<std::uint32_t>(parameters_.iRamSize), 2));
  log.AppendLine("");
  log.AppendLine("Pass 1 - Write $A5");
  log.AppendLine("");
  cycle.InStr.erase(0, 1);
  cycle.iRZindex = 1124;
  if (!cycle.InStr.empty()) Passes(cycle);
}

// 1124: status bytes, as many as have come.
void RamTest::Passes(CommandCycle& cycle) {
  LogPane& log = cycle.Log();
  const int last = parameters_.reduced ? kLastReducedRegister : kLastRegister;
  while (!cycle.InStr.empty()) {
    const auto status = static_cast<std::uint8_t>(cycle.InStr[0]);
    const int n = status & 0x0F;
    if ((status & kHighBits) == kPassesComplete) {
      cycle.InStr.clear();
      cycle.iRZindex = 1125;
      cycle.Port().PutChar(cmdStop);
      return;
    }
    if ((status & kHighBits) == kWritten) {
      log.AppendLine("Writing: " + std::to_string(n));
      if (n == last) log.AppendLine("");
    } else {
      const bool failed = (status & kReadWrong) != 0;
      if (failed) cycle.bFailed = true;
      log.AppendLine("Reading: " + std::to_string(n) + "  " + (n < 10 ? " " : "") + (failed ? "Fail" : "OK"));
      if (n == last && !cycle.bPass2) {
        log.AppendLine("");
        log.AppendLine("Pass 2 - Write $5A");
        log.AppendLine("");
        cycle.bPass2 = true;
      }
    }
    cycle.InStr.erase(0, 1);
  }
}

// 1125: whatever came, its last byte tells whether the board has stopped.
void RamTest::End(CommandCycle& cycle) {
  if (static_cast<std::uint8_t>(cycle.InStr.back()) != cmdStop) return cycle.doRecError();
  cycle.Log().AppendLine("");
  cycle.Log().AppendLine(cycle.bFailed ? "Completed - RAM Test Failed" : "Completed - RAM Test Passed");
  cycle.rzReset(true);
}

}  // namespace vantrel
