// "List ROM opcodes": the reference words of the selected definition as
// microcode, one line per word:
//   Adr  Hex   Code
//   400  0A3:  0 -> a[x]
// The texts are the table's as stored: no page in jump targets, no
// conditional forms, no comparison marks.

#include <algorithm>

#include "microcode/microcode.h"
#include "platform/number_text.h"

namespace vantrel {

void AppendRomListing(Effects& out, const OpcodeTable& table, const ReferenceWords& words, std::uint32_t start,
                      std::string_view sDisplayName) {
  // The pane is redrawn once, after the last line.
  out.BeginLogUpdate();
  out.Line("");
  out.Line("");
  out.Line("ROM Listing for: " + std::string(sDisplayName));
  out.Line("");
  out.Line("Adr  Hex   Code");
  // Every word of the comparison file, however many blocks it spans; one
  // shorter than the table lists what it holds and no more.
  const std::size_t count = words.size();
  std::string line;
  for (std::size_t c = 0; c < count; ++c) {
    const std::optional<std::uint16_t> word = words.Word(c);
    line.clear();
    AppendHex(line, start + static_cast<std::uint32_t>(c), 3);
    line.append("  ");
    words.AppendText(c, line);
    line.append(":  ");
    line.append(word && *word < table.size() ? std::string_view(table[*word].acdText)
                                             : std::string_view("No code found"));
    out.Line(line);
  }
  if (count < table.size()) {
    out.Line("Only " + std::to_string(count) + " words listed: the comparison file ends there.");
  }
  out.EndLogUpdate();
}

void Microcode::listOpsSBClick(Effects& out, const std::optional<SelectedChip>& selected) {
  if (!selected) return;
  if (buildFile(out, selected->sCalcModel, false, selected->sFileIdent) != ReadPreparation::kGo) return;
  AppendRomListing(out, aOpCodes, compList, static_cast<std::uint32_t>(selected->iRomStart), selected->sDisplayName);
}

}  // namespace vantrel
