#include "board/microcode_of_read.h"

#include <algorithm>

#include "microcode/reference_words.h"
#include "readout/word_import.h"

namespace vantrel {

ReadPreparation MicrocodeOfRead::PrepareRead(Effects& out, const SelectedChip& parameters) {
  parameters_ = parameters;
  RestartRead();
  // The comparison data of a chip starts at its 1024-word block: the lines
  // up to the one of the word after the last.
  const std::size_t linesNeeded =
      ReferenceLine(parameters.iRomStart, static_cast<std::size_t>(std::max(parameters.iRomSize, 0)));
  return microcode_.buildFile(out, parameters.sCalcModel, true, parameters.sFileIdent, linesNeeded);
}

// The file holds the chip's block from its first line, as the read looks its
// words up: the lines before a start inside the block hold kFillWord, as an
// import of such a chip writes them.
void MicrocodeOfRead::CreateComparisonFile(Effects& out, const std::vector<std::uint16_t>& words) {
  std::vector<std::uint16_t> lines(ReferenceLine(parameters_.iRomStart, 0), kFillWord);
  lines.insert(lines.end(), words.begin(), words.end());
  microcode_.CreateComparisonFile(out, parameters_.sFileIdent, lines);
  if (written_) written_();
}

std::vector<std::int32_t> MicrocodeOfRead::FailedOffsetsOf(const std::vector<std::uint16_t>& words) {
  return microcode_.FailedOffsetsOf(words, parameters_.iRomStart, parameters_.bIfGotoModel);
}

void MicrocodeOfRead::RestartRead() { microcode_.StartRead(parameters_.iRomStart, parameters_.bIfGotoModel); }

}  // namespace vantrel
