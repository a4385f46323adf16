#include "board/microcode_of_read.h"

namespace vantrel {

bool MicrocodeOfRead::PrepareRead(const RomReadParameters& parameters) {
  parameters_ = parameters;
  RestartRead();
  return microcode_.buildFile(parameters.sCalcModel, true, parameters.sFileIdent);
}

void MicrocodeOfRead::CreateComparisonFile(const std::vector<std::uint16_t>& words) {
  microcode_.CreateComparisonFile(parameters_.sFileIdent, words);
  if (written_) written_();
}

void MicrocodeOfRead::RestartRead() { microcode_.StartRead(parameters_.iRomStart, parameters_.bIfGotoModel); }

}  // namespace vantrel
