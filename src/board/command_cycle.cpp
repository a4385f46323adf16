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

#include "board/transaction.h"
#include "platform/number_text.h"
#include "platform/port_trouble.h"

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

void CommandCycle::AddTransaction(Transaction& transaction) { transactions_.push_back(&transaction); }

void CommandCycle::TellPort(bool open, int comNumber, std::string device) {
  portOpen_ = open;
  comNumber_ = comNumber;
  device_ = std::move(device);
}

void CommandCycle::PrepareForComs(int iCMD, int iIDX, std::string_view sStr) {
  out_.Panel(false);
  out_.ProgressPosition(0);
  if (!sStr.empty()) out_.Line(sStr);
  if (iCMD == cmdInit) firmwareVersion_.reset();
  iRZindex = iIDX;
  InStr.clear();
  heard_ = false;
  stopBytes_ = 0;
  iQuietTicks = 0;
  // Whatever the board sent after the last command ended (the tail of a
  // stream, bytes that came while a question was open) is no reply to this one.
  out_.FlushInput();
  iTimeOut = 0;
  out_.Send(static_cast<std::uint8_t>(iCMD & 0xFF));
  // A PC Connect still due after a re-flash left the timer at its longer interval.
  out_.TimerInterval(static_cast<int>(kTickInterval.count()));
  out_.Timer(true);
}

void CommandCycle::rzReset(bool bLine) {
  // A first query or a close still due keeps its tick: left for later, it
  // would fire in the middle of the next command.
  out_.Timer(bInitTest || bClose);
  out_.Panel(true);
  iRZindex = kStateIdle;
  iTimeOut = 0;
  InStr.clear();
  if (bLine) out_.Line("");
  for (const std::function<void()>& idle : idle_) idle();
}

bool CommandCycle::TestSerial(std::function<void()> resume) {
  return iRZindex == kStateIdle && TestPortOpen(std::move(resume));
}

bool CommandCycle::TestPortOpen(std::function<void()> resume) {
  if (portOpen_) return true;
  // A port that has come back opens again, and the command goes on then; one
  // that has not is reported.
  if (reopenPort_) {
    resume_ = std::move(resume);
    reopenPending_ = true;
    out_.OpenPort(*reopenPort_);
    return false;
  }
  out_.Line(kPortNotActive);
  return false;
}

Effects CommandCycle::PortReopened(bool opened) {
  portOpen_ = opened;
  reopenPending_ = false;
  if (auto resume = std::exchange(resume_, {}); opened && resume) resume();
  return Take();
}

void CommandCycle::Ask(Transaction& asker, Question question, std::string_view text,
                       const OpenDialogSettings& dialog) {
  asker_ = &asker;
  out_.Ask(question, text, dialog);
}

Effects CommandCycle::Answer(Question question, const Response& response) {
  if (Transaction* asker = std::exchange(asker_, nullptr)) asker->OnAnswer(question, response);
  return Take();
}

Effects CommandCycle::Received(std::string_view bytes) {
  if (!bytes.empty()) {
    iQuietTicks = 0;
    heard_ = true;
  }
  InStr.append(bytes);
  if (InStr.empty()) return Take();

  switch (iRZindex) {
    case kStateIdle:
      ByteMonitor();
      break;
    case kStatePcConnect:
      PcConnectReply();
      break;
    case kStateStop:
      StopReply();
      break;
    default:
      if (Transaction* owner = OwnerOf(iRZindex)) owner->OnReply();
      break;
  }
  return Take();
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
  if (!developerMode_) {
    InStr.clear();
    return;
  }
  const std::size_t logged = InStr.size() - 1;
  for (std::size_t i = 0; i < logged; ++i) out_.Line(MonitorLine(static_cast<std::uint8_t>(InStr[i])));
  InStr.erase(0, logged);
}

void CommandCycle::PcConnectReply() {
  if (!CompleteReply(kPcConnectReplySize, cmdInit)) return;
  AddResultText(iresOk);
  firmwareVersion_ = static_cast<std::uint8_t>(InStr[1]);
  out_.Line(WithNumber(kVersionLine, *firmwareVersion_));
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
    out_.Timer(true);
  }
}

void CommandCycle::doRecError() {
  const bool stopFailed = iRZindex == kStateStop;
  AddResultText(iresFail);
  out_.Line(WithNumber(kInvalidDataLine, iRZindex));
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

void CommandCycle::AcknowledgeAndSend(std::uint8_t ack, int next, std::string_view bytes) {
  if (!CompleteReply(1, ack)) return;
  NextState(next);
  out_.Send(bytes);
}

bool CommandCycle::AcknowledgedAhead(std::uint8_t first, int next) {
  if (static_cast<std::uint8_t>(InStr[0]) != first) {
    doRecError();
    return false;
  }
  InStr.erase(0, 1);
  iRZindex = next;
  Progress();
  return true;
}

void CommandCycle::NextState(int state) {
  InStr.clear();
  iRZindex = state;
  Progress();
}

Effects CommandCycle::Tick() {
  if (bClose) {
    // Cleared first: a close that is refused (a command started meanwhile)
    // becomes a Stop and ends like any other close request.
    // While a command runs the timer keeps counting its time-out.
    bClose = false;
    if (iRZindex == kStateIdle) out_.Timer(false);
    out_.CloseWindow();
    return Take();
  }
  // The first query waits until no command runs: it never replaces one the
  // user has started meanwhile.
  if (bInitTest && iRZindex == kStateIdle) {
    bInitTest = false;
    out_.Timer(false);
    out_.TimerInterval(static_cast<int>(kTickInterval.count()));
    PrepareForComs(cmdInit, kStatePcConnect, kPcConnectLine);
    return Take();
  }
  ++iTimeOut;
  ++iQuietTicks;
  if (iRZindex == kStateStop && stopBytes_ > 0 && iQuietTicks >= kQuietTicks) {
    StopAnswered();
    return Take();
  }
  if (Transaction* owner = OwnerOf(iRZindex)) owner->OnTick();
  if (iRZindex != kStateIdle && iTimeOut >= kTimeOutTicks) {
    // A board that talks without progress is no silent board.
    if (iQuietTicks < kQuietTicks) {
      doRecError();
    } else {
      TimedOut();
    }
  }
  return Take();
}

void CommandCycle::TimedOut() {
  AddResultText(iresFail);
  out_.Line(WithNumber(kTimedOutLine, iRZindex));
  // A port that opens is not yet a board: say which device stayed silent.
  if (portOpen_ && !heard_) {
    const std::string silent = SilentPortLine(comNumber_, device_);
    if (!silent.empty()) out_.Line(silent);
  }
  const bool advised = Interrupt();
  rzReset(true);
  // The close that waited for this command is given up: the window stays, and
  // a later Stop must not close it.
  bStopClose = false;
  // Shown by the driver once this tick has returned.
  if (!advised) out_.Message(Box::kMessage, kNotRespondingMessage);
}

Effects CommandCycle::modeButtClick() {
  if (TestSerial([this] { out_.Append(modeButtClick()); })) PrepareForComs(cmdInit, kStatePcConnect, kPcConnectLine);
  return Take();
}

Effects CommandCycle::stopButtClick() {
  Stop();
  return Take();
}

void CommandCycle::Stop() {
  if (!TestPortOpen([this] { Stop(); })) return;
  Interrupt();
  PrepareForComs(cmdStop, kStateStop, kStopLine);
}

Effects CommandCycle::FormCloseQuery(bool& granted) {
  // With the port gone no Stop can reach the board, nor its reply the
  // program: waiting for one would only refuse this close.
  granted = iRZindex == kStateIdle || !portOpen_;
  if (granted) return Take();
  Stop();
  bStopClose = true;
  return Take();
}

Effects CommandCycle::ArmInitTest() {
  bInitTest = true;
  out_.Timer(true);
  return Take();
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
