// The instruction line of one word of a ROM read.

#include <cstdint>

#include "microcode/microcode.h"
#include "platform/text.h"

namespace vantrel {
namespace {

constexpr std::string_view kGoTo = "go to $";
constexpr std::string_view kJsb = "jsb $";
constexpr std::string_view kIf = "if ";
constexpr std::string_view kIfNoCarryGoTo = "if no carry go to $";
constexpr std::string_view kThenGoTo = "  then go to $";
constexpr const char* kNoCodeFound = "No code found";
constexpr int kMarkColumn = 35;  // the mark starts in the 36th character

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string Microcode::FindCalcCode(std::int32_t I) {
  // Addresses are 16 bits wide: a start above FFFF counts with its low 16 bits.
  const std::uint32_t address = static_cast<std::uint32_t>(iRomStart) + static_cast<std::uint32_t>(iROMcount);
  if (bIfGoto) {
    std::string text(kThenGoTo);
    text += IntToHex((static_cast<std::uint32_t>(iRomStart) & 0xFFFFu) + static_cast<std::uint32_t>(I), 4);
    setOK(I, text);
    bIfGoto = false;
    return text;
  }
  if (I < 0 || I >= static_cast<std::int32_t>(aOpCodes.size()) || aOpCodes[static_cast<std::size_t>(I)].acdValue != I) {
    return PadString(kNoCodeFound, kMarkColumn) + "Fail";
  }
  const aCodeData& entry = aOpCodes[static_cast<std::size_t>(I)];
  const std::string& t = entry.acdText;
  const std::string page = IntToHex((address >> 8) & 0xFFu, 2);
  std::string text;
  if (StartsWith(t, kGoTo)) {
    const bool conditional = bCarryIns && !(log_.LineCount() > 0 &&
                                            log_.LastLine().find(kIfNoCarryGoTo) != std::string::npos);
    text.append(conditional ? kIfNoCarryGoTo : kGoTo).append(page).append(t, kGoTo.size());
  } else if (StartsWith(t, kJsb)) {
    text.append(kJsb).append(page).append(t, kJsb.size());
  } else {
    text = t;
  }
  setOK(I, text);
  if (bIfGotoModel) bIfGoto = StartsWith(t, kIf);
  bCarryIns = entry.acdCarry;
  return text;
}

void Microcode::setOK(std::int32_t I, std::string& text) const {
  if (compList.empty()) return;
  const std::int64_t n = static_cast<std::int64_t>(static_cast<std::uint32_t>(iRomStart) % 1024u) + iROMcount;
  if (n < 0 || n >= static_cast<std::int64_t>(compList.size())) return;
  const std::string& r = compList[static_cast<std::size_t>(n)];
  text = PadString(text, kMarkColumn);
  if (I >= 0 && r == IntToHex(static_cast<std::uint32_t>(I), 3)) {
    text += "OK";
  } else {
    text.append("Fail  < ").append(r).append(" >");
  }
}

}  // namespace vantrel
