#pragma once
// A board transaction that plugs into the command cycle: it owns a range of
// reply states and handles the reply buffer while the cycle is in one of them.
// Each transaction is made for one cycle, keeps it, and owns the counters of
// its command; the cycle keeps only what every command shares. The steps of a
// command are the cycle's own: only a transaction takes them, and each
// appends what it does to the cycle's effects, which the event that ran it
// hands back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "board/command_cycle.h"
#include "platform/effects.h"

namespace vantrel {

class Transaction {
 public:
  explicit Transaction(CommandCycle& cycle) : cycle_(cycle) {}
  virtual ~Transaction() = default;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  virtual bool OwnsState(int iRZindex) const = 0;
  // Called after every arrival of bytes while the cycle's iRZindex is one of
  // this transaction's states and InStr is not empty.
  virtual void OnReply() = 0;
  // The command ends before the transaction finished it: a time-out, an
  // invalid reply, or Stop (which a close of the window also sends). Called
  // while iRZindex is still the transaction's state. True when the
  // transaction has logged what to do, in place of the PC Connect advice.
  virtual bool OnInterrupted() { return false; }
  // Called on every tick of the timer while iRZindex is one of this
  // transaction's states, after iTimeOut has counted it and before a time-out
  // ends the command.
  virtual void OnTick() {}
  // The answer to the question this transaction asked through the cycle.
  virtual void OnAnswer(Question /*question*/, const Response& /*response*/) {}

 protected:
  // The cycle's state, buffer, facts and events.
  CommandCycle& Cycle() const { return cycle_; }

  // The steps of a command.
  Effects& Out() { return cycle_.Out(); }
  [[nodiscard]] Effects Take() { return cycle_.Take(); }
  // Starts command `iCMD`, waiting for its reply in state `iIDX`; `sStr`, when
  // not empty, is its log line.
  void PrepareForComs(int iCMD, int iIDX, std::string_view sStr) { cycle_.PrepareForComs(iCMD, iIDX, sStr); }
  // Ends the command: idle, the panel enabled, an empty line when `bLine`.
  void rzReset(bool bLine) { cycle_.rzReset(bLine); }
  void AddResultText(int iType) { cycle_.AddResultText(iType); }
  // An invalid reply: logged, the command ends, and Stop is sent.
  void doRecError() { cycle_.doRecError(); }
  // Guards of the command buttons. When the port is closed and may be
  // reopened, the reopen is asked for and `resume` runs once it has opened.
  bool TestSerial(std::function<void()> resume = {}) { return cycle_.TestSerial(std::move(resume)); }
  bool TestPortOpen(std::function<void()> resume = {}) { return cycle_.TestPortOpen(std::move(resume)); }
  // This transaction waits for the answer to `question` (OnAnswer).
  void Ask(Question question, std::string_view text, const OpenDialogSettings& dialog = {}) {
    cycle_.Ask(*this, question, text, dialog);
  }
  void SetTimerInterval(int milliseconds) { cycle_.SetTimerInterval(milliseconds); }
  // The reply of the current state is complete: exactly `size` bytes, the
  // first of them `first`. With fewer bytes the state waits. A wrong first
  // byte, or more bytes than the reply has, is an invalid reply (doRecError),
  // and false.
  bool CompleteReply(std::size_t size, std::uint8_t first) { return cycle_.CompleteReply(size, first); }
  // The one-byte acknowledgement `ack` of a parameter: once it is complete,
  // the cycle waits in `next` and `bytes` go to the board.
  void AcknowledgeAndSend(std::uint8_t ack, int next, std::string_view bytes) {
    cycle_.AcknowledgeAndSend(ack, next, bytes);
  }
  // The last acknowledgement before the board sends on its own: true when the
  // reply starts with `first`, whatever came after it in the same arrival,
  // which stays in the buffer for `next`. Another first byte is an invalid
  // reply (doRecError), and false.
  bool AcknowledgedAhead(std::uint8_t first, int next) { return cycle_.AcknowledgedAhead(first, next); }
  // The reply is consumed; the cycle waits for the next one in `state`.
  void NextState(int state) { cycle_.NextState(state); }
  // The first `count` buffered bytes are consumed.
  void Consume(std::size_t count) { cycle_.Consume(count); }
  // The current state has taken a byte it expects: the time-out counts anew.
  void Progress() { cycle_.Progress(); }
  // Ticks since the last arrival of bytes.
  int QuietTicks() const { return cycle_.QuietTicks(); }

 private:
  CommandCycle& cycle_;
};

}  // namespace vantrel
