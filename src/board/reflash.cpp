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

Reflash::Reflash(CommandCycle& cycle, FugImage& image) : cycle_(cycle), image_(image) {}

bool Reflash::OwnsState(int iRZindex) const {
  return iRZindex >= kStateReflashFirst && iRZindex <= kStateReflashLast;
}

Effects Reflash::flashButtClick() {
  Begin();
  return cycle_.Take();
}

void Reflash::Begin() {
  if (!cycle_.TestSerial([this] { Begin(); })) return;
  succeeded_ = false;
  cycle_.Out().Line(kProcessingLine);
  if (cycle_.DeveloperMode()) return Load({});
  const OpenDialogSettings OpenDialog1{"*.hex", "hex", "HEX Files|*.hex|All Files|*.*", true, true};
  asking_ = Asking::kFile;
  cycle_.Ask(*this, Question::kOpenFile, {}, OpenDialog1);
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
  Effects& log = cycle_.Out();
  switch (image_.LoadCompareFUGfile(log, path, cycle_.DeveloperMode())) {
    case kFugFailed:
      cycle_.AddResultText(iresFail);
      log.Line(kHexDataErrorLine);
      if (!image_.refusalLine.empty()) log.Line(image_.refusalLine);
      return;
    case kFugNothingNew:
      cycle_.AddResultText(iresFail);
      log.Line(kCancelledLine);
      return;
    case kFugToProgram: break;
  }
  asking_ = Asking::kRomsRemoved;
  cycle_.Ask(*this, Question::kOkCancel, kRemoveRomsQuestion);
}

void Reflash::Go() {
  Effects& log = cycle_.Out();
  log.ProgressMaximum(static_cast<int>(image_.progList.size()));
  cycle_.AddResultText(iresOk);
  if (cycle_.DeveloperMode()) {
    // The file is not chosen in developer mode: say which one goes, and how much.
    log.Line("Firmware file " + image_.firmwarePath + ": " + std::to_string(image_.progList.size()) +
                   " blocks to send");
  }
  iProgCount_ = 0;
  iProgAddr_ = 0;
  cycle_.PrepareForComs(cmdBoot, kBootAcknowledged, kUpgradingLine);
}

void Reflash::SendBlockStart() {
  std::string packet(1, static_cast<char>(cmdBtInit));
  AppendWord(packet, image_.progList[iProgCount_].address);
  cycle_.Out().Send(packet);
}

// One word packet: cmdBtBuff and the next four words of the current block.
void Reflash::doSendWords() {
  const FugBlock& block = image_.progList[iProgCount_];
  std::string packet(1, static_cast<char>(cmdBtBuff));
  for (int i = 0; i < kWordsPerPacket; ++i) {
    AppendWord(packet, block.words[static_cast<std::size_t>(iProgIndex_ - kFirstWordField)]);
    ++iProgIndex_;
  }
  cycle_.Out().Send(packet);
}

void Reflash::OnReply() {
  Effects& port = cycle_.Out();
  switch (cycle_.State()) {
    case kBootAcknowledged:
      if (!cycle_.CompleteReply(1, cmdBoot)) return;
      cycle_.NextState(kEepromWriteAcknowledged);
      port.Send(cmdBtWTeep);
      return;
    case kEepromWriteAcknowledged:
      if (!cycle_.CompleteReply(1, cmdBtWTeep)) return;
      cycle_.NextState(kOpeningOperandsAcknowledged);
      port.Send(std::string("\x00\x00", 2));
      return;
    case kOpeningOperandsAcknowledged:
      if (!cycle_.CompleteReply(1, cmdBtWTeep)) return;
      port.ProgressMaximum(image_.progList.back().address);
      cycle_.NextState(kBlockStarted);
      FirstBlockGoes();
      SendBlockStart();
      return;
    case kBlockStarted:
      if (!cycle_.CompleteReply(1, cmdBtInit)) return;
      cycle_.NextState(kWordsBuffered);
      iProgIndex_ = kFirstWordField;
      doSendWords();
      return;
    case kWordsBuffered:
      if (!cycle_.CompleteReply(1, cmdBtBuff)) return;
      cycle_.Consume(1);
      doSendWords();
      if (iProgIndex_ >= kBlockComplete) {
        iProgAddr_ = image_.progList[iProgCount_].address;
        cycle_.NextState(kLastWordsBuffered);
      }
      return;
    case kLastWordsBuffered:
      if (!cycle_.CompleteReply(1, cmdBtBuff)) return;
      ++iProgCount_;
      port.ProgressPosition(iProgAddr_);  // the bar repaints at once
      cycle_.NextState(kWritten);
      port.Send(cmdBtWrite);
      return;
    case kWritten:
      if (!cycle_.CompleteReply(1, cmdBtWrite)) return;
      cycle_.NextState(kVerified);
      port.Send(cmdBtVerify);
      return;
    case kVerified: {
      if (!cycle_.CompleteReply(2, cmdBtVerify)) return;
      const auto status = static_cast<std::uint8_t>(cycle_.Buffered()[1]);
      if (status == bootNotVerified) {
        port.Line(kFailedLine);
        port.Line(kNewReflashLine);
        cycle_.NextState(kExitedAfterFailure);
        port.Send(cmdBtExit);
      } else if (iProgCount_ < image_.progList.size()) {
        cycle_.NextState(kBlockStarted);
        SendBlockStart();
      } else {
        cycle_.NextState(kClosingWriteAcknowledged);
        port.Send(cmdBtWTeep);
      }
      return;
    }
    case kClosingWriteAcknowledged:
      if (!cycle_.CompleteReply(1, cmdBtWTeep)) return;
      cycle_.NextState(kClosingOperandsAcknowledged);
      port.Send(std::string("\x00\xFF", 2));
      return;
    case kClosingOperandsAcknowledged:
      if (!cycle_.CompleteReply(1, cmdBtWTeep)) return;
      cycle_.NextState(kExitedAfterSuccess);
      port.Send(cmdBtExit);
      return;
    case kExitedAfterSuccess:
      if (cycle_.CompleteReply(1, cmdBtExit)) Succeeded();
      return;
    case kExitedAfterFailure:
      if (cycle_.CompleteReply(1, cmdBtExit)) Failed();
      return;
    default: return;
  }
}

void Reflash::FirstBlockGoes() {
  blocksGone_ = true;
  fugRemoval_ = cycle_.DeveloperMode() ? image_.RemoveFUGfile() : FugRemoval::kNone;
}

bool Reflash::OnInterrupted() {
  if (!blocksGone_) return false;  // the board's firmware is still whole
  blocksGone_ = false;
  Effects& log = cycle_.Out();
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
  cycle_.AddResultText(iresOk);
  cycle_.rzReset(true);
  if (cycle_.DeveloperMode()) image_.SaveFUGfile(cycle_.Out());
  // The board restarts its firmware: ask for its version a second later.
  cycle_.SetTimerInterval(kReflashRestartMs);
  cycle_.Out().Append(cycle_.ArmInitTest());
}

void Reflash::Failed() {
  blocksGone_ = false;
  cycle_.AddResultText(iresFail);
  cycle_.rzReset(true);
  // Removed as the first block went; a file that would not go is tried again.
  if (fugRemoval_ == FugRemoval::kStillThere) fugRemoval_ = image_.RemoveFUGfile();
  image_.ReportRemoval(cycle_.Out(), fugRemoval_);
}

}  // namespace vantrel
