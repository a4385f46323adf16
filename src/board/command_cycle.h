#pragma once
// The command cycle with the reader board: one command at a time, started by
// PrepareForComs, advanced by the reply state machine on every arrival of
// bytes, ended by rzReset, a time-out after ten ticks without progress, or
// Stop. The steps of a command are private: the cycle's own commands (PC
// Connect, Stop) and the transactions take them.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/effects.h"

namespace vantrel {

class Transaction;

// Command codes: the first byte of every command.
enum BoardCommand : int {
  cmdBoot = 0,     // firmware re-flash, first state 100
  cmdInit = 1,     // PC Connect (firmware version query), state 10
  cmdROMrd = 2,    // ROM read, first state 1100
  cmdDATAchk = 3,  // RAM test, first state 1120
  cmdStop = 4,     // stop all hardware functions, state 1150
};

// Reply states owned by the cycle itself.
inline constexpr int kStateIdle = 0;
inline constexpr int kStatePcConnect = 10;
inline constexpr int kStateStop = 1150;

inline constexpr std::chrono::milliseconds kTickInterval{200};
inline constexpr int kTimeOutTicks = 10;
// Ticks without a byte before the bytes that end a stream are judged: the
// first tick may fall between two pieces of the adapter.
inline constexpr int kQuietTicks = 2;
// What a board may still send after a stop code, besides its answer: two
// seconds of the line at 19200 baud, far more than an adapter's latency holds.
inline constexpr std::size_t kInFlightLimit = 3840;
// More bytes after a stop code than the words in flight and the answer.
inline bool PastInFlight(std::size_t bytesAfterStop) { return bytesAfterStop > kInFlightLimit + 1; }

inline constexpr const char* kPortNotActive = "ERROR: Communication port not active";

// The cycle does no I/O: it is fed bytes, ticks, commands and answers, and
// each call gives back the effects to apply, in order. What it needs to know
// of the port and the window, the driver tells it.
class CommandCycle {
 public:
  // Transactions of the longer commands register here; the cycle hands them the
  // reply buffer while its state is one of theirs.
  void AddTransaction(Transaction& transaction);

  // Facts the driver tells before every step.
  void TellPort(bool open, int comNumber, std::string device);
  void SetDeveloperMode(bool on) { developerMode_ = on; }
  bool DeveloperMode() const { return developerMode_; }
  bool PortOpen() const { return portOpen_; }
  // A command that finds the port closed asks for port `comNumber` to be
  // opened again, and goes on once it has (PortReopened). Without one it
  // only logs kPortNotActive.
  void ReopenPort(int comNumber) { reopenPort_ = comNumber; }
  // A reopen has been asked for and not yet answered.
  bool ReopenPending() const { return reopenPending_; }

  // Events.
  [[nodiscard]] Effects Received(std::string_view bytes);  // bytes received, in order
  [[nodiscard]] Effects Tick();                            // one 200 ms tick
  [[nodiscard]] Effects modeButtClick();                   // "PC Connect"
  [[nodiscard]] Effects stopButtClick();                   // "Stop"
  void testButtClick() {}                                  // "Test": does nothing
  // A close request: `granted` tells whether it is allowed; while a command
  // runs on an open port it is refused and turned into Stop, and the window
  // closes after the board confirms.
  [[nodiscard]] Effects FormCloseQuery(bool& granted);
  // Has the PC Connect query sent at the next tick (after the port opened).
  [[nodiscard]] Effects ArmInitTest();
  // The answer to the question the running command asked.
  [[nodiscard]] Effects Answer(Question question, const Response& response);
  // The port asked for by a command has opened (true) or not: the command
  // goes on, or is dropped.
  [[nodiscard]] Effects PortReopened(bool opened);

  bool IsIdle() const { return iRZindex == kStateIdle; }
  // The reply state the cycle waits in.
  int State() const { return iRZindex; }
  // Reply bytes received and not yet consumed.
  const std::string& Buffered() const { return InStr; }
  int TimeOutTicks() const { return iTimeOut; }
  bool InitTestDue() const { return bInitTest; }
  bool CloseDue() const { return bClose; }
  bool CloseAfterStop() const { return bStopClose; }
  // The firmware version of the board's last PC Connect reply; nothing
  // before one, or while a PC Connect waits for its reply.
  std::optional<int> FirmwareVersion() const { return firmwareVersion_; }
  // Told at the end of every rzReset: a command has ended, however it ended.
  void OnIdle(std::function<void()> idle) { idle_.push_back(std::move(idle)); }

 private:
  friend class Transaction;

  // The steps of a command, taken by the transactions (Transaction says what
  // each does) and by the cycle's own commands.
  Effects& Out() { return out_; }
  [[nodiscard]] Effects Take() { return std::exchange(out_, {}); }
  void PrepareForComs(int iCMD, int iIDX, std::string_view sStr);
  void rzReset(bool bLine);
  void AddResultText(int iType) { out_.Result(iType); }
  void doRecError();
  bool TestSerial(std::function<void()> resume = {});
  bool TestPortOpen(std::function<void()> resume = {});
  void Ask(Transaction& asker, Question question, std::string_view text, const OpenDialogSettings& dialog = {});
  void SetTimerInterval(int milliseconds) { out_.TimerInterval(milliseconds); }
  bool CompleteReply(std::size_t size, std::uint8_t first);
  void AcknowledgeAndSend(std::uint8_t ack, int next, std::string_view bytes);
  bool AcknowledgedAhead(std::uint8_t first, int next);
  void NextState(int state);
  void Consume(std::size_t count) { InStr.erase(0, count); }
  void Progress() { iTimeOut = 0; }
  int QuietTicks() const { return iQuietTicks; }

  // The transaction that owns a state; null when none.
  Transaction* OwnerOf(int state) const;
  // Tells the running transaction, if any, that its command ends now.
  bool Interrupt();
  void ByteMonitor();
  void PcConnectReply();
  void StopReply();
  void StopAnswered();
  void TimedOut();
  void Stop();

  int iRZindex = kStateIdle;
  std::string InStr;        // reply bytes received and not yet consumed
  int iTimeOut = 0;         // ticks since the command last made progress
  int iQuietTicks = 0;      // ticks since the last arrival of bytes
  bool bInitTest = false;   // the PC Connect query is due at the next idle tick
  bool bStopClose = false;  // the window closes once the board confirms Stop
  bool bClose = false;      // the window closes at the next tick

  Effects out_;
  std::vector<Transaction*> transactions_;
  std::vector<std::function<void()>> idle_;  // told at every command's end, in order
  bool heard_ = false;            // the command has received a byte
  std::size_t stopBytes_ = 0;     // bytes received since Stop was sent
  std::uint8_t stopLast_ = 0;     // the newest of them
  std::optional<int> firmwareVersion_;
  bool portOpen_ = false;
  int comNumber_ = 0;
  std::string device_;
  bool developerMode_ = false;
  std::optional<int> reopenPort_;
  bool reopenPending_ = false;
  std::function<void()> resume_;  // the command that waits for the port to reopen
  Transaction* asker_ = nullptr;  // the transaction that waits for an answer
};

// The binary digits of ED, most significant first, at least iLen of them.
std::string NumToBinary(int ED, int iLen);

}  // namespace vantrel
