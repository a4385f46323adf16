#include "board/rom_read.h"

#include <cstdint>
#include <utility>

#include "platform/text.h"

namespace vantrel {
namespace {

constexpr std::uint8_t kAcknowledgement = cmdROMrd;
constexpr int kAddressBits = 0x0FFF;
constexpr int kWordShift = 6;  // ten bits left-aligned in sixteen
// Ticks without a byte before the bytes after the last word are judged: the
// first tick may fall between two pieces of the adapter.
constexpr int kQuietTicks = 2;

}  // namespace

RomReadParameters ReadParameters(const RomParams& params, const DefinitionRecord& record) {
  return {params.iRomStart, params.iRomSize,     params.iBScodeOut, params.iBScodeIn,
          params.bBSinit,   params.bIfGotoModel, params.sCalcModel, CalcIdModel(record, bHyphen)};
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
  if (!VoltWarning()) return;
  if (!microcode_.PrepareRead(*selected)) return;
  parameters_ = *selected;
  succeededLast_ = false;
  afterSuccess_ = std::move(afterSuccess);
  cycle_.PrepareForComs(cmdROMrd, kStateRomReadFirst, "Cmd: Read ROM...");
}

void RomRead::ReadAgain(std::function<void()> afterSuccess) {
  if (!cycle_.TestSerial()) return;
  microcode_.RestartRead();
  succeededLast_ = false;
  afterSuccess_ = std::move(afterSuccess);
  cycle_.PrepareForComs(cmdROMrd, kStateRomReadFirst, "Cmd: Read ROM...");
}

void RomRead::OfferComparisonFile() {
  if (microcode_.HasReferenceWords()) return;
  if (cycle_.Messages().ConfirmYesNo(kCreateComparisonQuestion)) microcode_.CreateComparisonFile();
}

void RomRead::OnReply(CommandCycle& cycle) {
  switch (cycle.iRZindex) {
    case 1100: return Parameter(cycle, parameters_.iRomStart & kAddressBits, 2);
    case 1101: return Parameter(cycle, parameters_.iBScodeOut, 2);
    case 1102: return Parameter(cycle, parameters_.iBScodeIn, 2);
    case 1103: return Parameter(cycle, parameters_.bBSinit ? 1 : 0, 1);
    case 1104: return Header(cycle);
    case 1105: return Words(cycle);
    case 1106: return Trailing(cycle);
    default: return;
  }
}

// 1100 to 1103: one acknowledgement, then the next parameter.
void RomRead::Parameter(CommandCycle& cycle, int value, int byteCount) {
  if (cycle.InStr.size() != 1) return;
  if (static_cast<std::uint8_t>(cycle.InStr[0]) != kAcknowledgement) return cycle.doRecError();
  cycle.InStr.clear();
  if (byteCount == 2) {
    const char bytes[2] = {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
    cycle.Port().PutString(std::string_view(bytes, 2));
  } else {
    cycle.Port().PutChar(static_cast<std::uint8_t>(value));
  }
  ++cycle.iRZindex;
}

// 1104: the last acknowledgement. The board streams right after it, so words
// that come in the same arrival are kept for 1105.
void RomRead::Header(CommandCycle& cycle) {
  const bool acknowledged = static_cast<std::uint8_t>(cycle.InStr[0]) == kAcknowledgement;
  if (cycle.InStr.size() != 1 && !acknowledged) return;
  if (!acknowledged) return cycle.doRecError();

  LogPane& log = cycle.Log();
  cycle.AddResultText(iresOk);
  log.AppendLine("Calculator Model:        = HP-" + parameters_.sCalcModel);
  log.AppendLine("ROM Read Start Address:  = $" + IntToHex(static_cast<std::uint32_t>(parameters_.iRomStart), 5));
  log.AppendLine("");
  cycle.InStr.erase(0, 1);
  cycle.iRZindex = 1105;
  if (!cycle.InStr.empty()) Words(cycle);
}

// 1105: every two bytes are a word; a byte left over waits for its partner.
void RomRead::Words(CommandCycle& cycle) {
  LogPane& log = cycle.Log();
  TextList& words = microcode_.comparisonList();
  std::size_t used = 0;
  const std::string& in = cycle.InStr;
  while (in.size() - used >= 2) {
    if (cycle.iROMcount < parameters_.iRomSize) {
      const unsigned pair = static_cast<std::uint8_t>(in[used]) * 256u + static_cast<std::uint8_t>(in[used + 1]);
      const unsigned word = pair >> kWordShift;
      words.push_back(IntToHex(word, 3));
      line_.clear();
      line_ += IntToHex(static_cast<std::uint32_t>(parameters_.iRomStart + cycle.iProgCount), 4);
      line_ += "  ";
      line_ += words.back();
      line_ += ' ';
      line_ += microcode_.FindCalcCode(static_cast<int>(word), cycle.iROMcount);
      log.AppendLine(line_);
      ++cycle.iROMcount;
    }
    used += 2;
    ++cycle.iProgCount;
    if (cycle.iROMcount >= parameters_.iRomSize) {
      log.AppendLine("");
      log.AppendLine("Success!");
      log.AppendLine("");
      cycle.Port().PutChar(cmdStop);
      // The board streams on until the stop reaches it: what follows the last
      // word is counted, not kept.
      afterLastWord_ = in.size() - used;
      lastByte_ = afterLastWord_ > 0 ? static_cast<std::uint8_t>(in.back()) : 0;
      cycle.InStr.clear();
      cycle.iRZindex = 1106;
      return;
    }
  }
  cycle.InStr.erase(0, used);
}

// 1106: words still in flight, then the board's answer to the stop. Words
// come in pairs, so the answer is the byte that leaves an odd count after the
// last word read; a word cut between two arrivals leaves one too, so the
// count is judged only once the line has been quiet for a whole tick.
void RomRead::Trailing(CommandCycle& cycle) {
  afterLastWord_ += cycle.InStr.size();
  lastByte_ = static_cast<std::uint8_t>(cycle.InStr.back());
  cycle.InStr.clear();
}

void RomRead::OnTick(CommandCycle& cycle) {
  if (cycle.iRZindex != 1106 || cycle.iTimeOut < kQuietTicks || afterLastWord_ % 2 == 0) return;
  if (lastByte_ != cmdStop) return cycle.doRecError();
  cycle.AddResultText(iresOk);
  succeededLast_ = true;
  cycle.rzReset(true);
  if (succeeded_) succeeded_(parameters_);
  if (afterSuccess_) return std::exchange(afterSuccess_, {})();
  OfferComparisonFile();
}

}  // namespace vantrel
