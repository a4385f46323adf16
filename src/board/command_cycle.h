#pragma once
// The command cycle with the reader board: one command at a time, started by
// PrepareForComs, advanced by the reply state machine on every arrival of
// bytes, ended by rzReset, a time-out after ten ticks without progress, or
// Stop.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_window.h"
#include "board/transaction.h"
#include "platform/log_pane.h"
#include "platform/message_boxes.h"
#include "platform/serial_port.h"

namespace vantrel {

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

class CommandCycle {
 public:
  CommandCycle(SerialPort& port, LogPane& log, MessageBoxes& messages, BoardWindow& window);

  // Transactions of the longer commands register here; the cycle hands them the
  // reply buffer while iRZindex is one of their states.
  void AddTransaction(Transaction& transaction);

  // Starting, ending and reporting a command.
  void PrepareForComs(int iCMD, int iIDX, std::string_view sStr);
  void rzReset(bool bLine);
  void AddResultText(int iType);
  void doRecError();
  // The reply of the current state is complete: exactly `size` bytes, the
  // first of them `first`. With fewer bytes the state waits. A wrong first
  // byte, or more bytes than the reply has, is an invalid reply (doRecError),
  // and false.
  bool CompleteReply(std::size_t size, std::uint8_t first);
  // The last acknowledgement before the board sends on its own: true when the
  // reply starts with `first`, whatever came after it in the same arrival.
  // Another first byte is an invalid reply (doRecError), and false.
  bool AcknowledgedAhead(std::uint8_t first);
  // The reply is consumed; the cycle waits for the next one in `state`.
  void NextState(int state);
  // The current state has taken a byte it expects: the time-out counts anew.
  void Progress() { iTimeOut = 0; }

  // Guards of the command buttons.
  bool TestSerial();
  bool TestPortOpen();

  // Events.
  void ApdComPort1TriggerAvail(std::string_view bytes);  // bytes received, in order
  void rzTimerTimer();                                  // one 200 ms tick
  void modeButtClick();                                 // "PC Connect"
  void stopButtClick();                                 // "Stop"
  void testButtClick();                                 // "Test": does nothing
  // A close request: true allows it; while a command runs on an open port it
  // is refused and turned into Stop, and the window closes after the board
  // confirms.
  bool FormCloseQuery();
  // Has the PC Connect query sent at the next tick (after the port opened).
  void ArmInitTest();

  // How a command that finds the port closed opens it again; true when it
  // did, and the command goes on. Without one it only logs kPortNotActive.
  void OnPortClosed(std::function<bool()> reopen) { reopen_ = std::move(reopen); }

  bool IsIdle() const { return iRZindex == kStateIdle; }
  // The firmware version of the board's last PC Connect reply; nothing
  // before one, or while a PC Connect waits for its reply.
  std::optional<int> FirmwareVersion() const { return firmwareVersion_; }
  // Told at the end of every rzReset: a command has ended, however it ended.
  void OnIdle(std::function<void()> idle) { idle_ = std::move(idle); }

  SerialPort& Port() { return port_; }
  LogPane& Log() { return log_; }
  MessageBoxes& Messages() { return messages_; }
  BoardWindow& Window() { return window_; }

  // State of the cycle, read and written by the transactions.
  int iRZindex = kStateIdle;
  std::string InStr;  // reply bytes received and not yet consumed
  int iTimeOut = 0;     // ticks since the command last made progress
  int iQuietTicks = 0;  // ticks since the last arrival of bytes
  bool bInitTest = false;   // the PC Connect query is due at the next idle tick
  bool bStopClose = false;  // the window closes once the board confirms Stop
  bool bClose = false;      // the window closes at the next tick

 private:
  // The transaction that owns a state; null when none.
  Transaction* OwnerOf(int state) const;
  // Tells the running transaction, if any, that its command ends now.
  bool Interrupt();
  void ByteMonitor();
  void PcConnectReply();
  void StopReply();
  void StopAnswered();

  SerialPort& port_;
  LogPane& log_;
  MessageBoxes& messages_;
  BoardWindow& window_;
  std::vector<Transaction*> transactions_;
  std::function<void()> idle_;
  bool heard_ = false;            // the command has received a byte
  std::size_t stopBytes_ = 0;     // bytes received since Stop was sent
  std::uint8_t stopLast_ = 0;     // the newest of them
  std::function<bool()> reopen_;
  std::optional<int> firmwareVersion_;
};

// The binary digits of ED, most significant first, at least iLen of them.
std::string NumToBinary(int ED, int iLen);

}  // namespace vantrel
