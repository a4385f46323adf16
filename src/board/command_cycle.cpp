// The command cycle with the reader board.
//
// On the wire, PC to board first: every command starts with its one-byte code
// (0 boot loader, 1 PC Connect, 2 ROM read, 3 RAM test, 4 Stop). The board
// answers at 19200 baud, 8N1; bytes may come in any number of arrivals, so
// each state waits until its reply is complete.
//
//   PC Connect   PC: 1          board: 1, version      -> "Software Version" line
//   Stop         PC: 4          board: what was in flight, then 4 -> idle
//
// A state that expects 1 or 2 bytes acts once that many are buffered. A first
// byte of the wrong value, or more bytes than the reply has, is an invalid
// reply: the log names the state and Stop is sent. Every wait is bounded by
// what the command expects, never by what the board sends: ten ticks of
// 200 ms without progress (a byte the state expects) end the command, with
// the board-not-responding message when the line was quiet, as an invalid
// reply while bytes still come. A Stop that the board answers with another
// byte than 4, or with more than a stream in flight, is not sent again.
// The longer commands (ROM read, RAM test, re-flash) are Transactions that
// own their own states and receive the buffer from here.

#include "board/command_cycle.h"

#include <algorithm>
#include <cstdint>

#include "platform/port_trouble.h"
#include "platform/text.h"

namespace vantrel {
namespace {

constexpr std::string_view kPcConnectLine = "Query: PC Connect...";
constexpr std::string_view kStopLine = "Cmd: Stop all...";
constexpr std::string_view kStopAfterErrorLine = "Trying to stop operating hardware functions...";
constexpr std::string_view kVersionLine = "Software Version         = ";
constexpr std::string_view kInvalidDataLine = "ERROR: Received invalid data at index: ";
constexpr std::string_view kTimedOutLine = "ERROR: Communications reception timed out at index: ";
constexpr std::string_view kNotRespondingMessage =
    "ERROR: The board is not responding\r\r"
    "Make sure the board is turned on, and try [PC Connect]\r\r"
    "Otherwise turn the board off and back on after a few seconds to reset it";

constexpr std::size_t kPcConnectReplySize = 2;

std::string WithNumber(std::string_view text, int number) {
  return std::string(text) + std::to_string(number);
}

// "65 41 01000001": decimal, two hex digits, eight binary digits.
std::string MonitorLine(std::uint8_t byte) {
  return std::to_string(byte) + ' ' + IntToHex(byte, 2) + ' ' + NumToBinary(byte, 8);
}

}  // namespace

CommandCycle::CommandCycle(SerialPort& port, LogPane& log, MessageBoxes& messages, BoardWindow& window)
    : port_(port), log_(log), messages_(messages), window_(window) {}

void CommandCycle::AddTransaction(Transaction& transaction) { transactions_.push_back(&transaction); }

void CommandCycle::PrepareForComs(int iCMD, int iIDX, std::string_view sStr) {
  window_.SetPanelEnabled(false);
  window_.SetProgressPosition(0);
  if (!sStr.empty()) log_.AppendLine(sStr);
  if (iCMD == cmdInit) firmwareVersion_.reset();
  iRZindex = iIDX;
  InStr.clear();
  heard_ = false;
  stopBytes_ = 0;
  iQuietTicks = 0;
  // Whatever the board sent after the last command ended (the tail of a
  // stream, bytes that came while a question was open) is no reply to this one.
  port_.FlushInBuffer();
  iTimeOut = 0;
  port_.PutChar(static_cast<std::uint8_t>(iCMD & 0xFF));
  // A PC Connect still due after a re-flash left the timer at its longer interval.
  window_.SetTimerInterval(static_cast<int>(kTickInterval.count()));
  window_.SetTimerEnabled(true);
}

void CommandCycle::rzReset(bool bLine) {
  // A first query or a close still due keeps its tick: left for later, it
  // would fire in the middle of the next command.
  window_.SetTimerEnabled(bInitTest || bClose);
  window_.SetPanelEnabled(true);
  iRZindex = kStateIdle;
  iTimeOut = 0;
  InStr.clear();
  if (bLine) log_.AppendLine("");
  if (idle_) idle_();
}

void CommandCycle::AddResultText(int iType) { vantrel::AddResultText(log_, iType); }

bool CommandCycle::TestSerial() { return iRZindex == kStateIdle && TestPortOpen(); }

bool CommandCycle::TestPortOpen() {
  if (port_.IsOpen()) return true;
  // A port that has come back opens again; one that has not is reported.
  if (reopen_) return reopen_();
  log_.AppendLine(kPortNotActive);
  return false;
}

void CommandCycle::ApdComPort1TriggerAvail(std::string_view bytes) {
  if (!bytes.empty()) {
    iQuietTicks = 0;
    heard_ = true;
  }
  InStr.append(bytes);
  if (InStr.empty()) return;

  switch (iRZindex) {
    case kStateIdle:
      ByteMonitor();
      return;
    case kStatePcConnect:
      PcConnectReply();
      return;
    case kStateStop:
      StopReply();
      return;
    default:
      break;
  }
  if (Transaction* owner = OwnerOf(iRZindex)) owner->OnReply();
}

Transaction* CommandCycle::OwnerOf(int state) const {
  const auto owner = std::find_if(transactions_.begin(), transactions_.end(),
                                  [state](const Transaction* t) { return t->OwnsState(state); });
  return owner == transactions_.end() ? nullptr : *owner;
}

bool CommandCycle::Interrupt() {
  Transaction* running = OwnerOf(iRZindex);
  return running != nullptr && running->OnInterrupted();
}

// Idle: in developer mode every byte but the newest is logged; the newest
// waits for the next arrival. Otherwise whatever the board sends is dropped.
void CommandCycle::ByteMonitor() {
  if (!window_.DeveloperMode()) {
    InStr.clear();
    return;
  }
  const std::size_t logged = InStr.size() - 1;
  for (std::size_t i = 0; i < logged; ++i) log_.AppendLine(MonitorLine(static_cast<std::uint8_t>(InStr[i])));
  InStr.erase(0, logged);
}

void CommandCycle::PcConnectReply() {
  if (!CompleteReply(kPcConnectReplySize, cmdInit)) return;
  AddResultText(iresOk);
  firmwareVersion_ = static_cast<std::uint8_t>(InStr[1]);
  log_.AppendLine(WithNumber(kVersionLine, *firmwareVersion_));
  rzReset(true);
}

// The board answers Stop with 4 once the bytes still in flight are out. A
// lone 4 is the answer at once; after other bytes the last one is judged when
// the line has been quiet for a while. Only the last byte is kept.
void CommandCycle::StopReply() {
  stopBytes_ += InStr.size();
  stopLast_ = static_cast<std::uint8_t>(InStr.back());
  InStr.clear();
  if (PastInFlight(stopBytes_)) return doRecError();
  if (stopBytes_ == 1 && stopLast_ == cmdStop) StopAnswered();
}

void CommandCycle::StopAnswered() {
  if (stopLast_ != cmdStop) return doRecError();
  AddResultText(iresOk);
  rzReset(true);
  if (bStopClose) {
    bStopClose = false;
    bClose = true;
    window_.SetTimerEnabled(true);
  }
}

void CommandCycle::doRecError() {
  const bool stopFailed = iRZindex == kStateStop;
  AddResultText(iresFail);
  log_.AppendLine(WithNumber(kInvalidDataLine, iRZindex));
  Interrupt();
  rzReset(true);
  // A board that does not answer Stop rightly would not answer another: sent
  // again, a board that streams on would be stopped for ever. The close that
  // waited for it is given up, as after a time-out.
  if (stopFailed) {
    bStopClose = false;
    return;
  }
  PrepareForComs(cmdStop, kStateStop, kStopAfterErrorLine);
}

bool CommandCycle::CompleteReply(std::size_t size, std::uint8_t first) {
  if (static_cast<std::uint8_t>(InStr[0]) != first || InStr.size() > size) {
    doRecError();
    return false;
  }
  return InStr.size() == size;
}

bool CommandCycle::AcknowledgedAhead(std::uint8_t first) {
  if (static_cast<std::uint8_t>(InStr[0]) == first) return true;
  doRecError();
  return false;
}

void CommandCycle::NextState(int state) {
  InStr.clear();
  iRZindex = state;
  Progress();
}

void CommandCycle::rzTimerTimer() {
  if (bClose) {
    // Cleared first: a close that is refused (a command started meanwhile)
    // becomes a Stop and ends like any other close request.
    // While a command runs the timer keeps counting its time-out.
    bClose = false;
    if (iRZindex == kStateIdle) window_.SetTimerEnabled(false);
    window_.CloseWindow();
    return;
  }
  // The first query waits until no command runs: it never replaces one the
  // user has started meanwhile.
  if (bInitTest && iRZindex == kStateIdle) {
    bInitTest = false;
    window_.SetTimerEnabled(false);
    window_.SetTimerInterval(static_cast<int>(kTickInterval.count()));
    PrepareForComs(cmdInit, kStatePcConnect, kPcConnectLine);
    return;
  }
  ++iTimeOut;
  ++iQuietTicks;
  if (iRZindex == kStateStop && stopBytes_ > 0 && iQuietTicks >= kQuietTicks) return StopAnswered();
  if (Transaction* owner = OwnerOf(iRZindex)) owner->OnTick();
  if (iRZindex == kStateIdle || iTimeOut < kTimeOutTicks) return;
  // A board that talks without progress is no silent board.
  if (iQuietTicks < kQuietTicks) return doRecError();

  AddResultText(iresFail);
  log_.AppendLine(WithNumber(kTimedOutLine, iRZindex));
  // A port that opens is not yet a board: say which device stayed silent.
  if (port_.IsOpen() && !heard_) {
    const std::string silent = SilentPortLine(port_.ComNumber(), port_.DevicePath());
    if (!silent.empty()) log_.AppendLine(silent);
  }
  const bool advised = Interrupt();
  rzReset(true);
  // The close that waited for this command is given up: the window stays, and
  // a later Stop must not close it.
  bStopClose = false;
  if (!advised) messages_.ShowMessage(kNotRespondingMessage);
}

void CommandCycle::modeButtClick() {
  if (TestSerial()) PrepareForComs(cmdInit, kStatePcConnect, kPcConnectLine);
}

void CommandCycle::stopButtClick() {
  if (!TestPortOpen()) return;
  Interrupt();
  PrepareForComs(cmdStop, kStateStop, kStopLine);
}

void CommandCycle::testButtClick() {}

bool CommandCycle::FormCloseQuery() {
  // With the port gone no Stop can reach the board, nor its reply the
  // program: waiting for one would only refuse this close.
  if (iRZindex == kStateIdle || !port_.IsOpen()) return true;
  stopButtClick();
  bStopClose = true;
  return false;
}

void CommandCycle::ArmInitTest() {
  bInitTest = true;
  window_.SetTimerEnabled(true);
}

std::string NumToBinary(int ED, int iLen) {
  // Negative values show all 32 bits of their two's complement.
  auto bits = static_cast<std::uint32_t>(ED);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + (bits & 1u)));
    bits >>= 1;
  } while (bits != 0);
  if (iLen > 0 && digits.size() < static_cast<std::size_t>(iLen)) digits.insert(0, iLen - digits.size(), '0');
  return digits;
}

}  // namespace vantrel
