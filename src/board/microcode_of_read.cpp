#include "board/microcode_of_read.h"

#include <algorithm>

#include "microcode/reference_words.h"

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

void MicrocodeOfRead::CreateComparisonFile(Effects& out, const std::vector<std::uint16_t>& words) {
  microcode_.CreateComparisonFile(out, parameters_.sFileIdent, words);
  if (written_) written_();
}

std::vector<std::int32_t> MicrocodeOfRead::FailedOffsetsOf(const std::vector<std::uint16_t>& words) {
  return microcode_.FailedOffsetsOf(words, parameters_.iRomStart, parameters_.bIfGotoModel);
}

void MicrocodeOfRead::RestartRead() { microcode_.StartRead(parameters_.iRomStart, parameters_.bIfGotoModel); }

}  // namespace vantrel
