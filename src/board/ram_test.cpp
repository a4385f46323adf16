#include "board/ram_test.h"

#include <cstdint>
#include <string>
#include <utility>

#include "catalogue/chip_check.h"
#include "platform/number_text.h"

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

Effects RamTest::WDbuttClick(const SelectedChip& chip, bool reduced, const VoltageCheck& voltage) {
  Begin(chip, reduced, voltage);
  return Take();
}

void RamTest::Begin(const SelectedChip& chip, bool reduced, const VoltageCheck& voltage) {
  if (!TestSerial([this, chip, reduced, voltage] { Begin(chip, reduced, voltage); })) return;
  // A definition written elsewhere may hold a bank or size the board cannot take.
  const char* outOfRange = chip.iRamStart < 0 || chip.iRamStart > kMaxRamStart ? kRamStartMessage
                           : chip.iRamSize < 0 || chip.iRamSize > kMaxRamSize ? kRamSizeMessage
                                                                               : nullptr;
  if (outOfRange) return Out().Message(Box::kMessage, outOfRange);
  if (const std::optional<std::string> question = voltage.Question()) {
    asking_ = chip;
    askingReduced_ = reduced;
    voltage_ = voltage;
    return Ask(Question::kVoltage, *question);
  }
  Start(chip, reduced);
}

void RamTest::OnAnswer(Question /*question*/, const Response& response) {
  const std::optional<SelectedChip> asked = std::exchange(asking_, std::nullopt);
  if (asked && voltage_.Answered(response)) Start(*asked, askingReduced_);
}

void RamTest::Start(const SelectedChip& chip, bool reduced) {
  // The port may have gone while the question was open.
  if (!TestPortOpen([this, chip, reduced] { Start(chip, reduced); })) return;
  chip_ = chip;
  reduced_ = reduced;
  secondPass_ = false;
  failed_ = false;
  statusBytes_ = 0;
  completed_ = false;
  PrepareForComs(cmdDATAchk, kCommandAcknowledged, "Cmd: Check Data...");
}

void RamTest::OnReply() {
  switch (Cycle().State()) {
    case kCommandAcknowledged: return Parameter(kStartAcknowledged, chip_.iRamStart & 0xFF);
    case kStartAcknowledged: return Parameter(kReducedAcknowledged, reduced_ ? 1 : 0);
    case kReducedAcknowledged: return Parameter(kLastAcknowledgement, chip_.iRamSize & 0xFF);
    case kLastAcknowledgement: return Header();
    case kPasses: return Passes();
    case kStopped: return End();
    default: return;
  }
}

// One acknowledgement, then the next parameter byte.
void RamTest::Parameter(int next, int value) {
  const char byte = static_cast<char>(value & 0xFF);
  AcknowledgeAndSend(kAcknowledgement, next, std::string_view(&byte, 1));
}

// The last acknowledgement. The board starts its passes right after it, so
// status bytes that come in the same arrival are kept for the passes.
void RamTest::Header() {
  if (!AcknowledgedAhead(kAcknowledgement, kPasses)) return;
  Effects& log = Out();
  AddResultText(iresOk);
  log.Line("RAM Memory Bank: " + std::to_string(chip_.iRamStart / kBankSize) + ",   Size = $" +
                 IntToHex(static_cast<std::uint32_t>(chip_.iRamSize), 2));
  log.Line("");
  log.Line("Pass 1 - Write $A5");
  log.Line("");
  if (!Cycle().Buffered().empty()) Passes();
}

// Status bytes, as many as have come: the passes have a known number of them,
// and one more is invalid data.
void RamTest::Passes() {
  Effects& log = Out();
  const std::string& in = Cycle().Buffered();
  const int last = reduced_ ? kLastReducedRegister : kLastRegister;
  while (!in.empty()) {
    const auto status = static_cast<std::uint8_t>(in[0]);
    const int n = status & 0x0F;
    if ((status & kHighBits) == kPassesComplete) {
      NextState(kStopped);
      log.Send(cmdStop);
      return;
    }
    if (++statusBytes_ > StatusBytesOfPasses(last)) return doRecError();
    Progress();
    if ((status & kHighBits) == kWritten) {
      log.Line("Writing: " + std::to_string(n));
      if (n == last) log.Line("");
    } else {
      const bool failed = (status & kReadWrong) != 0;
      if (failed) failed_ = true;
      log.Line("Reading: " + std::to_string(n) + "  " + (n < 10 ? " " : "") + (failed ? "Fail" : "OK"));
      if (n == last && !secondPass_) {
        log.Line("");
        log.Line("Pass 2 - Write $5A");
        log.Line("");
        secondPass_ = true;
      }
    }
    Consume(1);
  }
}

// Whatever came, its last byte tells whether the board has stopped.
void RamTest::End() {
  if (static_cast<std::uint8_t>(Cycle().Buffered().back()) != cmdStop) return doRecError();
  Out().Line("");
  Out().Line(failed_ ? "Completed - RAM Test Failed" : "Completed - RAM Test Passed");
  completed_ = true;
  rzReset(true);
}

}  // namespace vantrel
