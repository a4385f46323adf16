// The instruction line of one word of a ROM read: the word's text from the
// opcode table, with the page of its jump and the IF and carry rules of the
// words before it. Its verdict is in word_verdict.cpp.

#include <cstdint>

#include "microcode/microcode.h"
#include "platform/number_text.h"

namespace vantrel {
namespace {

constexpr std::string_view kGoTo = "go to $";
constexpr std::string_view kJsb = "jsb $";
constexpr std::string_view kIf = "if ";
constexpr std::string_view kIfNoCarryGoTo = "if no carry go to $";
constexpr std::string_view kThenGoTo = "  then go to $";
constexpr std::uint32_t kBlockAddressBits = 0x3FF;  // a word addresses 1024 words

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

void Microcode::StartRead(std::int32_t iRomStart, bool bIfGotoModel) {
  read_ = ReadState{};
  read_.iRomStart = iRomStart;
  read_.bIfGotoModel = bIfGotoModel;
}

std::vector<std::int32_t> Microcode::FailedOffsetsOf(const std::vector<std::uint16_t>& words, std::int32_t iRomStart,
                                                     bool bIfGotoModel) {
  StartRead(iRomStart, bIfGotoModel);
  for (std::size_t i = 0; i < words.size(); ++i) FindCalcCode(words[i], static_cast<std::int32_t>(i));
  return read_.failedOffsets;
}

std::string Microcode::FindCalcCode(std::uint16_t word, std::int32_t offset) {
  std::string text = InstructionText(word, offset);
  // Kept for the next word, whose jump after a carry is conditional only when
  // this line is not: never two conditional jumps in a row.
  read_.bAfterConditional = text.find(kIfNoCarryGoTo) != std::string::npos;
  return text;
}

std::string Microcode::InstructionText(std::uint16_t word, std::int32_t offset) {
  ReadState& r = read_;
  // Addresses are 16 bits wide: a start above FFFF counts with its low 16 bits.
  const std::uint32_t address = static_cast<std::uint32_t>(r.iRomStart) + static_cast<std::uint32_t>(offset);
  if (r.bIfGoto) {
    // The calculator keeps the upper bits of the word's own address and takes
    // the word as the low ten: the target lies in the word's 1K block.
    std::string text(kThenGoTo);
    text += IntToHex(((address & 0xFFFFu) & ~kBlockAddressBits) | (word & kBlockAddressBits), 4);
    setOK(word, offset, text);
    r.bIfGoto = false;
    return text;
  }
  if (word >= aOpCodes.size() || aOpCodes[word].acdValue != word) return NoCodeLine(offset);
  const aCodeData& entry = aOpCodes[word];
  const std::string& t = entry.acdText;
  const std::string page = IntToHex((address >> 8) & 0xFFu, 2);
  std::string text;
  if (StartsWith(t, kGoTo)) {
    const bool conditional = r.bCarryIns && !r.bAfterConditional;
    text.append(conditional ? kIfNoCarryGoTo : kGoTo).append(page).append(t, kGoTo.size());
  } else if (StartsWith(t, kJsb)) {
    text.append(kJsb).append(page).append(t, kJsb.size());
  } else {
    text = t;
  }
  setOK(word, offset, text);
  if (r.bIfGotoModel) r.bIfGoto = StartsWith(t, kIf);
  r.bCarryIns = entry.acdCarry;
  return text;
}

}  // namespace vantrel
