// The verdict on one word of a ROM read: OK when it matches its reference
// line, Fail with the reference word beside it when not, and Fail for a word
// the opcode table has no code for. Words past the reference lines, or read
// without comparison data, get no mark.

#include <cstdint>

#include "microcode/microcode.h"
#include "platform/text.h"

namespace vantrel {
namespace {

constexpr const char* kNoCodeFound = "No code found";
constexpr int kMarkColumn = 35;  // the mark starts in the 36th character

}  // namespace

void Microcode::setOK(std::uint16_t word, std::int32_t offset, std::string& text) {
  if (compList.empty() || offset < 0) return;
  const std::size_t line = ReferenceLine(read_.iRomStart, static_cast<std::size_t>(offset));
  if (line >= compList.size()) return;
  text = PadString(text, kMarkColumn);
  if (MatchesReference(compList, line, word, MatchRule::kAsWritten)) {
    text += "OK";
  } else {
    read_.failedOffsets.push_back(offset);
    text.append("Fail  < ");
    compList.AppendText(line, text);
    text.append(" >");
  }
}

std::string Microcode::NoCodeLine(std::int32_t offset) {
  read_.failedOffsets.push_back(offset);
  return PadString(kNoCodeFound, kMarkColumn) + "Fail";
}

}  // namespace vantrel
