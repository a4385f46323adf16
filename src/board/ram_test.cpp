#include "board/ram_test.h"

#include <cstdint>
#include <string>

#include "catalogue/chip_check.h"
#include "platform/text.h"

namespace vantrel {
namespace {

constexpr std::uint8_t kAcknowledgement = cmdDATAchk;

enum State : int {
  kCommandAcknowledged = kStateRamTestFirst,  // the RAM start goes
  kStartAcknowledged = 1121,                  // the reduced-test flag goes
  kReducedAcknowledged = 1122,                // the RAM size goes
  kLastAcknowledgement = 1123,
  kPasses = 1124,
  kStopped = kStateRamTestLast,  // the board's answer to the stop
};

constexpr std::uint8_t kHighBits = 0xF0;
constexpr std::uint8_t kWritten = 0xF0;
constexpr std::uint8_t kPassesComplete = 0xC0;
constexpr std::uint8_t kReadWrong = 0x80;
constexpr int kBankSize = 16;
constexpr int kLastRegister = 15;
constexpr int kLastReducedRegister = 8;
constexpr int kPassCount = 2;

// Each pass writes every register, then reads each back.
std::size_t StatusBytesOfPasses(int lastRegister) {
  return static_cast<std::size_t>(kPassCount * 2 * (lastRegister + 1));
}

}  // namespace

void RamTest::WDbuttClick(const RamTestParameters& parameters, const std::function<bool()>& VoltWarning) {
  if (!cycle_.TestSerial()) return;
  // A definition written elsewhere may hold a bank or size the board cannot take.
  const char* outOfRange = parameters.iRamStart < 0 || parameters.iRamStart > kMaxRamStart ? kRamStartMessage
                           : parameters.iRamSize < 0 || parameters.iRamSize > kMaxRamSize ? kRamSizeMessage
                                                                                           : nullptr;
  if (outOfRange) {
    cycle_.Messages().ShowMessage(outOfRange);
    return;
  }
  // The port may have gone while the question was open.
  if (!VoltWarning() || !cycle_.TestPortOpen()) return;
  parameters_ = parameters;
  secondPass_ = false;
  failed_ = false;
  statusBytes_ = 0;
  completed_ = false;
  cycle_.PrepareForComs(cmdDATAchk, kCommandAcknowledged, "Cmd: Check Data...");
}

void RamTest::OnReply() {
  switch (cycle_.iRZindex) {
    case kCommandAcknowledged: return Parameter(parameters_.iRamStart & 0xFF);
    case kStartAcknowledged: return Parameter(parameters_.reduced ? 1 : 0);
    case kReducedAcknowledged: return Parameter(parameters_.iRamSize & 0xFF);
    case kLastAcknowledgement: return Header();
    case kPasses: return Passes();
    case kStopped: return End();
    default: return;
  }
}

// One acknowledgement, then the next parameter byte.
void RamTest::Parameter(int value) {
  if (!cycle_.CompleteReply(1, kAcknowledgement)) return;
  cycle_.NextState(cycle_.iRZindex + 1);
  cycle_.Port().PutChar(static_cast<std::uint8_t>(value));
}

// The last acknowledgement. The board starts its passes right after it, so
// status bytes that come in the same arrival are kept for the passes.
void RamTest::Header() {
  if (!cycle_.AcknowledgedAhead(kAcknowledgement)) return;
  std::string& in = cycle_.InStr;

  LogPane& log = cycle_.Log();
  cycle_.AddResultText(iresOk);
  log.AppendLine("RAM Memory Bank: " + std::to_string(parameters_.iRamStart / kBankSize) + ",   Size = $" +
                 IntToHex(static_cast<std::uint32_t>(parameters_.iRamSize), 2));
  log.AppendLine("");
  log.AppendLine("Pass 1 - Write $A5");
  log.AppendLine("");
  in.erase(0, 1);
  cycle_.iRZindex = kPasses;
  cycle_.Progress();
  if (!in.empty()) Passes();
}

// Status bytes, as many as have come: the passes have a known number of them,
// and one more is invalid data.
void RamTest::Passes() {
  LogPane& log = cycle_.Log();
  std::string& in = cycle_.InStr;
  const int last = parameters_.reduced ? kLastReducedRegister : kLastRegister;
  while (!in.empty()) {
    const auto status = static_cast<std::uint8_t>(in[0]);
    const int n = status & 0x0F;
    if ((status & kHighBits) == kPassesComplete) {
      cycle_.NextState(kStopped);
      cycle_.Port().PutChar(cmdStop);
      return;
    }
    if (++statusBytes_ > StatusBytesOfPasses(last)) return cycle_.doRecError();
    cycle_.Progress();
    if ((status & kHighBits) == kWritten) {
      log.AppendLine("Writing: " + std::to_string(n));
      if (n == last) log.AppendLine("");
    } else {
      const bool failed = (status & kReadWrong) != 0;
      if (failed) failed_ = true;
      log.AppendLine("Reading: " + std::to_string(n) + "  " + (n < 10 ? " " : "") + (failed ? "Fail" : "OK"));
      if (n == last && !secondPass_) {
        log.AppendLine("");
        log.AppendLine("Pass 2 - Write $5A");
        log.AppendLine("");
        secondPass_ = true;
      }
    }
    in.erase(0, 1);
  }
}

// Whatever came, its last byte tells whether the board has stopped.
void RamTest::End() {
  if (static_cast<std::uint8_t>(cycle_.InStr.back()) != cmdStop) return cycle_.doRecError();
  cycle_.Log().AppendLine("");
  cycle_.Log().AppendLine(failed_ ? "Completed - RAM Test Failed" : "Completed - RAM Test Passed");
  completed_ = true;
  cycle_.rzReset(true);
}

}  // namespace vantrel
