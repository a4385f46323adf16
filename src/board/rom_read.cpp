#include "board/rom_read.h"

#include <cstdint>
#include <utility>

#include "catalogue/chip_check.h"
#include "board/voltage_warning.h"
#include "platform/text.h"
#include "readout/read_verdict.h"

namespace vantrel {
namespace {

constexpr std::uint8_t kAcknowledgement = cmdROMrd;

enum State : int {
  kCommandAcknowledged = kStateRomReadFirst,  // the start address goes
  kStartAcknowledged = 1101,                  // the bank-switch word goes
  kBankWordAcknowledged = 1102,               // the same, left-aligned, goes
  kAlignedWordAcknowledged = 1103,            // the bank switch at start goes
  kLastAcknowledgement = 1104,
  kWords = 1105,
  kAfterLastWord = kStateRomReadLast,  // words in flight, then the stop's answer
};

constexpr int kAddressBits = 0x0FFF;
constexpr int kWordShift = 6;  // ten bits left-aligned in sixteen

}  // namespace

RomReadParameters ReadParameters(const SelectedChip& params, const DefinitionRecord& record) {
  return {params.iRomStart,  params.iRomSize,     params.iBScodeOut,
          params.iBScodeIn,  params.bBSinit,      params.bIfGotoModel,
          params.sCalcModel, CalcIdModel(record, bHyphen), NeedsMinus12V(record)};
}

void RomRead::RRbuttMouseDown(bool shift, bool& bIgnrMsgs, const std::optional<RomReadParameters>& selected,
                              const std::function<bool()>& VoltWarning) {
  if (shift) bIgnrMsgs = false;
  StartROMread(selected, VoltWarning);
}

void RomRead::StartROMread(const std::optional<RomReadParameters>& selected,
                           const std::function<bool()>& VoltWarning, std::function<void()> afterSuccess) {
  if (!cycle_.TestSerial()) return;
  if (!selected) {
    cycle_.Messages().ShowMessage(kSelectRomMessage);
    return;
  }
  // A definition written elsewhere may hold a start the board cannot take.
  if (selected->iRomStart < 0 || selected->iRomStart > kMaxRomStart) {
    cycle_.Messages().ShowMessage(kRomStartMessage);
    return;
  }
  // The port may have gone while the question was open.
  if (!VoltWarning() || !cycle_.TestPortOpen()) return;
  words_.clear();  // a read that cannot start leaves no words of the last one behind
  if (!microcode_.PrepareRead(*selected)) return;
  parameters_ = *selected;
  Start(std::move(afterSuccess));
}

void RomRead::ReadAgain(std::function<void()> afterSuccess) {
  if (!cycle_.TestSerial()) return;
  microcode_.RestartRead();
  Start(std::move(afterSuccess));
}

void RomRead::Start(std::function<void()> afterSuccess) {
  words_.clear();
  afterLastWord_ = 0;
  lastByte_ = 0;
  succeededLast_ = false;
  afterSuccess_ = std::move(afterSuccess);
  // Just before the command line: a line after it would take its result word.
  cycle_.Log().AppendLine(VoltageLinkLine(parameters_.bMinus12V));
  cycle_.PrepareForComs(cmdROMrd, kCommandAcknowledged, "Cmd: Read ROM...");
}

void RomRead::OfferComparisonFile() {
  if (microcode_.HasReferenceWords()) return;
  // An empty socket reads one value throughout: kept, it would match every
  // empty read to come.
  if (const auto value = OneValueOfAll(words_)) return cycle_.Log().AppendLine(NoComparisonOfferLine(*value));
  if (cycle_.Messages().ConfirmYesNo(kCreateComparisonQuestion)) microcode_.CreateComparisonFile(words_);
}

void RomRead::OnReply() {
  switch (cycle_.iRZindex) {
    case kCommandAcknowledged: return Parameter(parameters_.iRomStart & kAddressBits, 2);
    case kStartAcknowledged: return Parameter(parameters_.iBScodeOut, 2);
    case kBankWordAcknowledged: return Parameter(parameters_.iBScodeIn, 2);
    case kAlignedWordAcknowledged: return Parameter(parameters_.bBSinit ? 1 : 0, 1);
    case kLastAcknowledgement: return Header();
    case kWords: return ReceiveWords();
    case kAfterLastWord: return Trailing();
    default: return;
  }
}

// One acknowledgement, then the next parameter.
void RomRead::Parameter(int value, int byteCount) {
  if (!cycle_.CompleteReply(1, kAcknowledgement)) return;
  cycle_.NextState(cycle_.iRZindex + 1);
  if (byteCount == 2) {
    const char bytes[2] = {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
    cycle_.Port().PutString(std::string_view(bytes, 2));
  } else {
    cycle_.Port().PutChar(static_cast<std::uint8_t>(value));
  }
}

// The last acknowledgement. The board streams right after it, so words that
// come in the same arrival are kept for the next state.
void RomRead::Header() {
  if (!cycle_.AcknowledgedAhead(kAcknowledgement)) return;
  std::string& in = cycle_.InStr;

  LogPane& log = cycle_.Log();
  cycle_.AddResultText(iresOk);
  log.AppendLine("Calculator Model:        = HP-" + parameters_.sCalcModel);
  log.AppendLine("ROM Read Start Address:  = $" + IntToHex(static_cast<std::uint32_t>(parameters_.iRomStart), 5));
  log.AppendLine("");
  in.erase(0, 1);
  cycle_.iRZindex = kWords;
  cycle_.Progress();
  if (!in.empty()) ReceiveWords();
}

// Every two bytes are a word; a byte left over waits for its partner. The
// words read so far are the offset of the next one.
void RomRead::ReceiveWords() {
  LogPane& log = cycle_.Log();
  const std::size_t wanted = parameters_.iRomSize > 0 ? static_cast<std::size_t>(parameters_.iRomSize) : 0;
  std::size_t used = 0;
  const std::string& in = cycle_.InStr;
  while (in.size() - used >= 2) {
    if (words_.size() < wanted) {
      cycle_.Progress();
      const unsigned pair = static_cast<std::uint8_t>(in[used]) * 256u + static_cast<std::uint8_t>(in[used + 1]);
      const auto word = static_cast<std::uint16_t>(pair >> kWordShift);
      const auto offset = static_cast<std::int32_t>(words_.size());
      line_.clear();
      AppendHex(line_, static_cast<std::uint32_t>(parameters_.iRomStart + offset), 4);
      line_ += "  ";
      AppendHex(line_, word, 3);
      line_ += ' ';
      line_ += microcode_.FindCalcCode(word, offset);
      log.AppendLine(line_);
      words_.push_back(word);
    }
    used += 2;
    if (words_.size() >= wanted) {
      log.AppendLine("");
      log.AppendLine("Success!");
      log.AppendLine("");
      LogVerdict();
      cycle_.Port().PutChar(cmdStop);
      // The board streams on until the stop reaches it: what follows the last
      // word is counted, not kept.
      afterLastWord_ = in.size() - used;
      lastByte_ = afterLastWord_ > 0 ? static_cast<std::uint8_t>(in.back()) : 0;
      cycle_.NextState(kAfterLastWord);
      if (PastInFlight(afterLastWord_)) cycle_.doRecError();
      return;
    }
  }
  cycle_.InStr.erase(0, used);
}

// The words and their Fail marks in a line of their own after "Success!".
void RomRead::LogVerdict() {
  const TextList lines =
      ReadVerdict(words_, parameters_.iRomStart, microcode_.HasReferenceWords(), microcode_.FailedOffsets());
  for (const std::string& line : lines) cycle_.Log().AppendLine(line);
}

// Words still in flight, then the board's answer to the stop. Words come in
// pairs, so the answer is the byte that leaves an odd count after the last
// word read; a word cut between two arrivals leaves one too, so the count is
// judged only once the line has been quiet for a whole tick. A board that
// sends more than a stop's worth in flight has not stopped: invalid data.
void RomRead::Trailing() {
  afterLastWord_ += cycle_.InStr.size();
  lastByte_ = static_cast<std::uint8_t>(cycle_.InStr.back());
  cycle_.InStr.clear();
  if (PastInFlight(afterLastWord_)) cycle_.doRecError();
}

void RomRead::OnTick() {
  if (cycle_.iRZindex != kAfterLastWord || cycle_.iQuietTicks < kQuietTicks || afterLastWord_ % 2 == 0) return;
  if (lastByte_ != cmdStop) return cycle_.doRecError();
  cycle_.AddResultText(iresOk);
  succeededLast_ = true;
  cycle_.rzReset(true);
  if (succeeded_) succeeded_(parameters_);
  if (afterSuccess_) return std::exchange(afterSuccess_, {})();
  OfferComparisonFile();
}

}  // namespace vantrel
