#pragma once
// A board transaction that plugs into the command cycle: it owns a range of
// reply states and handles the reply buffer while the cycle is in one of them.
// Each transaction is made for one cycle, keeps it, and owns the counters of
// its command; the cycle keeps only what every command shares. A transaction
// appends what it does to the cycle's effects.

#include "platform/effects.h"

namespace vantrel {

class Transaction {
 public:
  virtual ~Transaction() = default;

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
};

}  // namespace vantrel
