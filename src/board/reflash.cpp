// The firmware re-flash through the board's boot loader.
//
// On the wire, PC first, each packet only after the reply to the one before:
//
//   0x00 (boot)                          board: 0x00
//   0x05 (EEPROM write)                  board: 0x05
//   0x00 0x00 (opening operands)         board: 0x05
//   for every block:
//     0x00, address low, high            board: 0x00
//     8 x (0x01, four words low/high)    board: 0x01 each
//     0x02 (write)                       board: 0x02
//     0x03 (verify)                      board: 0x03, status (0xF0: failed)
//   0x05                                 board: 0x05
//   0x00 0xFF (closing operands)         board: 0x05
//   0x06 (exit)                          board: 0x06
//
// A failed verify sends the exit at once and sends no further block.
//
// From the first block on, the board holds neither the old firmware nor the
// new one until the closing EEPROM write: "fug.dat" is removed as that block
// goes, so that no end but success (time-out, wrong reply, Stop, a closed
// window, a lost line, a killed program) leaves it claiming the old firmware.

#include "board/reflash.h"

#include <string>

namespace vantrel {
namespace {

constexpr const char* kProcessingLine = "Processing update data...";
constexpr const char* kUpgradingLine = "Upgrading CPU operating system...";
constexpr const char* kHexDataErrorLine = "ERROR: Hex file data error";
constexpr const char* kCancelledLine = "Re-flash procedure cancelled";
constexpr const char* kFailedLine = "ERROR: Re-flash procedure failed";
constexpr const char* kInterruptedLine = "ERROR: Re-flash interrupted: the board stays in its boot loader";
constexpr const char* kNewReflashLine = "A new re-flash is needed: press [Re-Flash] again to send the whole firmware";
constexpr const char* kFugRemovedLine = "fug.dat removed: it no longer matches the board";
constexpr const char* kFugStuckLine = "ERROR: Failed to delete FUG file: delete fug.dat by hand";

constexpr int kWordsPerPacket = 4;
// Word fields of a block run from 1 to progBlkSize; past the last one, the
// block is complete.
constexpr int kFirstWordField = 1;
constexpr int kBlockComplete = progBlkSize + 1;

enum State : int {
  kBootAcknowledged = 100,
  kEepromWriteAcknowledged = 101,
  kOpeningOperandsAcknowledged = 102,
  kBlockStarted = 103,
  kWordsBuffered = 104,
  kLastWordsBuffered = 105,
  kWritten = 106,
  kVerified = 107,
  kClosingWriteAcknowledged = 108,
  kClosingOperandsAcknowledged = 109,
  kExitedAfterSuccess = 110,
  kExitedAfterFailure = 111,
};

void AppendWord(std::string& packet, int value) {
  packet.push_back(static_cast<char>(value & 0xFF));
  packet.push_back(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

Reflash::Reflash(CommandCycle& cycle, FugImage& image) : Transaction(cycle), image_(image) {}

bool Reflash::OwnsState(int iRZindex) const {
  return iRZindex >= kStateReflashFirst && iRZindex <= kStateReflashLast;
}

Effects Reflash::flashButtClick() {
  Begin();
  return Take();
}

void Reflash::Begin() {
  if (!TestSerial([this] { Begin(); })) return;
  succeeded_ = false;
  Out().Line(kProcessingLine);
  if (Cycle().DeveloperMode()) return Load({});
  const OpenDialogSettings OpenDialog1{"*.hex", "hex", "HEX Files|*.hex|All Files|*.*", true, true};
  asking_ = Asking::kFile;
  Ask(Question::kOpenFile, {}, OpenDialog1);
}

void Reflash::OnAnswer(Question /*question*/, const Response& response) {
  switch (std::exchange(asking_, Asking::kNothing)) {
    case Asking::kNothing: return;
    // No file: the line stays without a result.
    case Asking::kFile:
      if (response.yes) Load(response.path);
      return;
    case Asking::kRomsRemoved:
      if (response.yes) Go();
      return;
  }
}

void Reflash::Load(const std::string& path) {
  Effects& log = Out();
  switch (image_.LoadCompareFUGfile(log, path, Cycle().DeveloperMode())) {
    case kFugFailed:
      AddResultText(iresFail);
      log.Line(kHexDataErrorLine);
      if (!image_.refusalLine.empty()) log.Line(image_.refusalLine);
      return;
    case kFugNothingNew:
      AddResultText(iresFail);
      log.Line(kCancelledLine);
      return;
    case kFugToProgram: break;
  }
  asking_ = Asking::kRomsRemoved;
  Ask(Question::kOkCancel, kRemoveRomsQuestion);
}

void Reflash::Go() {
  Effects& log = Out();
  log.ProgressMaximum(static_cast<int>(image_.progList.size()));
  AddResultText(iresOk);
  if (Cycle().DeveloperMode()) {
    // The file is not chosen in developer mode: say which one goes, and how much.
    log.Line("Firmware file " + image_.firmwarePath + ": " + std::to_string(image_.progList.size()) +
                   " blocks to send");
  }
  iProgCount_ = 0;
  iProgAddr_ = 0;
  PrepareForComs(cmdBoot, kBootAcknowledged, kUpgradingLine);
}

void Reflash::SendBlockStart() {
  std::string packet(1, static_cast<char>(cmdBtInit));
  AppendWord(packet, image_.progList[iProgCount_].address);
  Out().Send(packet);
}

// One word packet: cmdBtBuff and the next four words of the current block.
void Reflash::doSendWords() {
  const FugBlock& block = image_.progList[iProgCount_];
  std::string packet(1, static_cast<char>(cmdBtBuff));
  for (int i = 0; i < kWordsPerPacket; ++i) {
    AppendWord(packet, block.words[static_cast<std::size_t>(iProgIndex_ - kFirstWordField)]);
    ++iProgIndex_;
  }
  Out().Send(packet);
}

void Reflash::OnReply() {
  Effects& port = Out();
  switch (Cycle().State()) {
    case kBootAcknowledged:
      if (!CompleteReply(1, cmdBoot)) return;
      NextState(kEepromWriteAcknowledged);
      port.Send(cmdBtWTeep);
      return;
    case kEepromWriteAcknowledged:
      if (!CompleteReply(1, cmdBtWTeep)) return;
      NextState(kOpeningOperandsAcknowledged);
      port.Send(std::string("\x00\x00", 2));
      return;
    case kOpeningOperandsAcknowledged:
      if (!CompleteReply(1, cmdBtWTeep)) return;
      port.ProgressMaximum(image_.progList.back().address);
      NextState(kBlockStarted);
      FirstBlockGoes();
      SendBlockStart();
      return;
    case kBlockStarted:
      if (!CompleteReply(1, cmdBtInit)) return;
      NextState(kWordsBuffered);
      iProgIndex_ = kFirstWordField;
      doSendWords();
      return;
    case kWordsBuffered:
      if (!CompleteReply(1, cmdBtBuff)) return;
      Consume(1);
      doSendWords();
      if (iProgIndex_ >= kBlockComplete) {
        iProgAddr_ = image_.progList[iProgCount_].address;
        NextState(kLastWordsBuffered);
      }
      return;
    case kLastWordsBuffered:
      if (!CompleteReply(1, cmdBtBuff)) return;
      ++iProgCount_;
      port.ProgressPosition(iProgAddr_);  // the bar repaints at once
      NextState(kWritten);
      port.Send(cmdBtWrite);
      return;
    case kWritten:
      if (!CompleteReply(1, cmdBtWrite)) return;
      NextState(kVerified);
      port.Send(cmdBtVerify);
      return;
    case kVerified: {
      if (!CompleteReply(2, cmdBtVerify)) return;
      const auto status = static_cast<std::uint8_t>(Cycle().Buffered()[1]);
      if (status == bootNotVerified) {
        port.Line(kFailedLine);
        port.Line(kNewReflashLine);
        NextState(kExitedAfterFailure);
        port.Send(cmdBtExit);
      } else if (iProgCount_ < image_.progList.size()) {
        NextState(kBlockStarted);
        SendBlockStart();
      } else {
        NextState(kClosingWriteAcknowledged);
        port.Send(cmdBtWTeep);
      }
      return;
    }
    case kClosingWriteAcknowledged:
      if (!CompleteReply(1, cmdBtWTeep)) return;
      NextState(kClosingOperandsAcknowledged);
      port.Send(std::string("\x00\xFF", 2));
      return;
    case kClosingOperandsAcknowledged:
      if (!CompleteReply(1, cmdBtWTeep)) return;
      NextState(kExitedAfterSuccess);
      port.Send(cmdBtExit);
      return;
    case kExitedAfterSuccess:
      if (CompleteReply(1, cmdBtExit)) Succeeded();
      return;
    case kExitedAfterFailure:
      if (CompleteReply(1, cmdBtExit)) Failed();
      return;
    default: return;
  }
}

void Reflash::FirstBlockGoes() {
  blocksGone_ = true;
  fugRemoval_ = Cycle().DeveloperMode() ? image_.RemoveFUGfile() : FugRemoval::kNone;
}

bool Reflash::OnInterrupted() {
  if (!blocksGone_) return false;  // the board's firmware is still whole
  blocksGone_ = false;
  Effects& log = Out();
  log.Line(kInterruptedLine);
  log.Line(kNewReflashLine);
  if (fugRemoval_ == FugRemoval::kStillThere) fugRemoval_ = image_.RemoveFUGfile();
  if (fugRemoval_ == FugRemoval::kRemoved) log.Line(kFugRemovedLine);
  if (fugRemoval_ == FugRemoval::kStillThere) log.Line(kFugStuckLine);
  return true;
}

void Reflash::Succeeded() {
  blocksGone_ = false;
  succeeded_ = true;
  AddResultText(iresOk);
  rzReset(true);
  if (Cycle().DeveloperMode()) image_.SaveFUGfile(Out());
  // The board restarts its firmware: ask for its version a second later.
  SetTimerInterval(kReflashRestartMs);
  Out().Append(Cycle().ArmInitTest());
}

void Reflash::Failed() {
  blocksGone_ = false;
  AddResultText(iresFail);
  rzReset(true);
  // Removed as the first block went; a file that would not go is tried again.
  if (fugRemoval_ == FugRemoval::kStillThere) fugRemoval_ = image_.RemoveFUGfile();
  image_.ReportRemoval(Out(), fugRemoval_);
}

}  // namespace vantrel
