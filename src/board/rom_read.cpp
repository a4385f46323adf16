#include "board/rom_read.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "board/voltage_warning.h"
#include "catalogue/chip_check.h"
#include "platform/number_text.h"
#include "readout/public_image_lines.h"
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
constexpr std::size_t kProgressWords = 32;  // the bar moves once for this many words

}  // namespace

Effects RomRead::RRbuttMouseDown(bool shift, const std::optional<SelectedChip>& selected,
                                 const VoltageCheck& voltage) {
  if (shift && voltage.bIgnrMsgs != nullptr) *voltage.bIgnrMsgs = false;
  return StartROMread(selected, voltage);
}

Effects RomRead::StartROMread(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage,
                              std::function<void()> afterSuccess) {
  Begin(selected, voltage, std::move(afterSuccess));
  return Take();
}

void RomRead::Begin(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage,
                    std::function<void()> afterSuccess) {
  const auto again = [this, selected, voltage, afterSuccess] { Begin(selected, voltage, afterSuccess); };
  if (!TestSerial(again)) return;
  if (!selected) return Out().Message(Box::kMessage, kSelectRomMessage);
  // A definition written elsewhere may hold a start the board cannot take.
  if (selected->iRomStart < 0 || selected->iRomStart > kMaxRomStart) {
    return Out().Message(Box::kMessage, kRomStartMessage);
  }
  if (const std::optional<std::string> question = voltage.Question()) {
    asking_ = Asking::kVoltage;
    voltage_ = voltage;
    pending_ = *selected;
    afterSuccess_ = std::move(afterSuccess);
    return Ask(Question::kVoltage, *question);
  }
  Prepare(*selected, std::move(afterSuccess));
}

void RomRead::Prepare(const SelectedChip& selected, std::function<void()> afterSuccess) {
  // The port may have gone while the question was open.
  if (!TestPortOpen([this, selected, afterSuccess] { Prepare(selected, afterSuccess); })) return;
  words_.clear();  // a read that cannot start leaves no words of the last one behind
  switch (microcode_.PrepareRead(Out(), selected)) {
    case ReadPreparation::kGo:
      parameters_ = selected;
      return Start(std::move(afterSuccess));
    case ReadPreparation::kRefused: return;
    case ReadPreparation::kAsk:
      asking_ = Asking::kWithoutComparison;
      pending_ = selected;
      afterSuccess_ = std::move(afterSuccess);
      return Ask(Question::kYesNo, kComparisonMissingRead);
  }
}

Effects RomRead::ReadAgain(std::function<void()> afterSuccess) {
  if (TestSerial()) {
    microcode_.RestartRead();
    Start(std::move(afterSuccess));
  }
  return Take();
}

Effects RomRead::ProbeRead(const SelectedChip& area, bool atLastWord, std::function<void()> afterWords) {
  if (TestSerial()) {
    parameters_ = area;
    probeAtLastWord_ = atLastWord;
    Start(std::move(afterWords), true);
  }
  return Take();
}

void RomRead::OnAnswer(Question /*question*/, const Response& response) {
  switch (std::exchange(asking_, Asking::kNothing)) {
    case Asking::kNothing: return;
    case Asking::kVoltage:
      if (voltage_.Answered(response)) Prepare(pending_, std::move(afterSuccess_));
      return;
    case Asking::kWithoutComparison:
      if (!response.yes) return;
      parameters_ = pending_;
      return Start(std::move(afterSuccess_));
      return;
    case Asking::kComparisonFile:
      if (response.yes) microcode_.CreateComparisonFile(Out(), words_);
      return;
  }
}

void RomRead::Start(std::function<void()> afterSuccess, bool probe) {
  probe_ = probe;
  words_.clear();
  verdict_ = {};
  afterLastWord_ = 0;
  lastByte_ = 0;
  succeededLast_ = false;
  afterSuccess_ = std::move(afterSuccess);
  // Just before the command line: a line after it would take its result word.
  Out().Line(VoltageLinkLine(parameters_.bMinus12V));
  PrepareForComs(cmdROMrd, kCommandAcknowledged, "Cmd: Read ROM...");
}

Effects RomRead::OfferComparisonFile() {
  Offer();
  return Take();
}

void RomRead::Offer() {
  if (microcode_.HasReferenceWords()) return;
  // An empty socket reads one value throughout: kept, it would match every
  // empty read to come.
  if (const auto value = verdict_.oneValue) return Out().Line(NoComparisonOfferLine(*value));
  // Answered once the tick that ended the read has returned.
  const ComparisonOffer offer = ComparisonFileOffer(verdict_);
  asking_ = Asking::kComparisonFile;
  Ask(offer.defaultNo ? Question::kYesNoDefaultNo : Question::kYesNo, offer.question);
}

Effects RomRead::FinishMajority(std::vector<std::uint16_t> majority, std::vector<std::int32_t> unstableOffsets) {
  words_ = std::move(majority);
  verdict_ = JudgeRead(parameters_, words_, microcode_.HasReferenceWords(), microcode_.FailedOffsetsOf(words_),
                       knownChips_);
  verdict_.unstableOffsets = std::move(unstableOffsets);
  Finished(true);
  return Take();
}

// The read's public image lines, then the read itself for the front end.
void RomRead::Finished(bool majority) {
  for (const std::string& line : PublicImageLines(verdict_)) Out().Line(line);
  Out().ReadFinished(std::make_shared<const FinishedRead>(
      FinishedRead{parameters_, words_, microcode_.Reference(), verdict_, majority, {}}));
}

void RomRead::OnReply() {
  switch (Cycle().State()) {
    case kCommandAcknowledged: return Parameter(kStartAcknowledged, parameters_.iRomStart & kAddressBits, 2);
    case kStartAcknowledged: return Parameter(kBankWordAcknowledged, parameters_.iBScodeOut, 2);
    case kBankWordAcknowledged: return Parameter(kAlignedWordAcknowledged, parameters_.iBScodeIn, 2);
    case kAlignedWordAcknowledged: return Parameter(kLastAcknowledgement, parameters_.bBSinit ? 1 : 0, 1);
    case kLastAcknowledgement: return Header();
    case kWords: return ReceiveWords();
    case kAfterLastWord: return Trailing();
    default: return;
  }
}

// One acknowledgement, then the next parameter.
void RomRead::Parameter(int next, int value, int byteCount) {
  const char bytes[2] = {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
  AcknowledgeAndSend(kAcknowledgement, next,
                            byteCount == 2 ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1));
}

// The last acknowledgement. The board streams right after it, so words that
// come in the same arrival are kept for the next state.
void RomRead::Header() {
  if (!AcknowledgedAhead(kAcknowledgement, kWords)) return;
  Effects& out = Out();
  AddResultText(iresOk);
  if (!probe_) out.Line("Calculator Model:        = HP-" + parameters_.sCalcModel);
  out.Line("ROM Read Start Address:  = $" + IntToHex(static_cast<std::uint32_t>(parameters_.iRomStart), 5));
  out.Line("");
  out.ProgressMaximum(std::max(parameters_.iRomSize, 1));
  if (!Cycle().Buffered().empty()) ReceiveWords();
}

// Every two bytes are a word; a byte left over waits for its partner. The
// words read so far are the offset of the next one.
void RomRead::ReceiveWords() {
  Effects& out = Out();
  const std::size_t wanted = parameters_.iRomSize > 0 ? static_cast<std::size_t>(parameters_.iRomSize) : 0;
  std::size_t used = 0;
  const std::string& in = Cycle().Buffered();
  while (in.size() - used >= 2) {
    if (words_.size() < wanted) {
      Progress();
      const unsigned pair = static_cast<std::uint8_t>(in[used]) * 256u + static_cast<std::uint8_t>(in[used + 1]);
      const auto word = static_cast<std::uint16_t>(pair >> kWordShift);
      if (!probe_) LogWord(word, static_cast<std::int32_t>(words_.size()));
      words_.push_back(word);
      if (words_.size() % kProgressWords == 0 || words_.size() == wanted) {
        out.ProgressPosition(static_cast<int>(words_.size()));
      }
    }
    used += 2;
    if (words_.size() >= wanted) {
      if (!probe_) {
        out.Line("");
        out.Line("Success!");
        out.Line("");
        verdict_ = JudgeRead(parameters_, words_, microcode_.HasReferenceWords(), microcode_.FailedOffsets(),
                             knownChips_);
        LogVerdict();
      }
      out.Send(cmdStop);
      // The board streams on until the stop reaches it: what follows the last
      // word is counted, not kept.
      afterLastWord_ = in.size() - used;
      lastByte_ = afterLastWord_ > 0 ? static_cast<std::uint8_t>(in.back()) : 0;
      NextState(kAfterLastWord);
      if (PastInFlight(afterLastWord_)) return doRecError();
      if (probe_) {
        SetTimerInterval(kProbeSettleMs);  // the next command sets the usual interval again
        if (probeAtLastWord_ && afterSuccess_) std::exchange(afterSuccess_, {})();
      }
      return;
    }
  }
  Consume(used);
}

// The word's log line: its address, the word and its instruction line.
void RomRead::LogWord(std::uint16_t word, std::int32_t offset) {
  line_.clear();
  AppendHex(line_, static_cast<std::uint32_t>(parameters_.iRomStart + offset), 4);
  line_ += "  ";
  AppendHex(line_, word, 3);
  line_ += ' ';
  line_ += microcode_.FindCalcCode(word, offset);
  Out().Line(line_);
}

// The words and their Fail marks in a line of their own after "Success!".
void RomRead::LogVerdict() {
  const TextList lines = ReadVerdict(words_, parameters_.iRomStart,
                                     verdict_.reference == ReferenceKind::kComparisonFile, verdict_.failedOffsets);
  for (const std::string& line : lines) Out().Line(line);
}

// Words still in flight, then the board's answer to the stop. Words come in
// pairs, so the answer is the byte that leaves an odd count after the last
// word read; a word cut between two arrivals leaves one too, so the count is
// judged only once the line has been quiet for a whole tick. A board that
// sends more than a stop's worth in flight has not stopped: invalid data.
void RomRead::Trailing() {
  afterLastWord_ += Cycle().Buffered().size();
  lastByte_ = static_cast<std::uint8_t>(Cycle().Buffered().back());
  Consume(Cycle().Buffered().size());
  if (PastInFlight(afterLastWord_)) doRecError();
}

void RomRead::OnTick() {
  if (Cycle().State() != kAfterLastWord || QuietTicks() < kQuietTicks || afterLastWord_ % 2 == 0) return;
  if (lastByte_ != cmdStop) return doRecError();
  AddResultText(iresOk);
  succeededLast_ = true;
  rzReset(true);
  if (!probe_) Finished(false);
  if (afterSuccess_) return std::exchange(afterSuccess_, {})();
  if (probe_) return;  // its words were told as they came in
  Offer();
}

}  // namespace vantrel
