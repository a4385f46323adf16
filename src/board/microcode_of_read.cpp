#include "board/microcode_of_read.h"

namespace vantrel {

bool MicrocodeOfRead::PrepareRead(const RomReadParameters& parameters) {
  RestartRead();
  microcode_.iRomStart = parameters.iRomStart;
  microcode_.bIfGotoModel = parameters.bIfGotoModel;
  sFileIdent_ = parameters.sFileIdent;
  return microcode_.buildFile(parameters.sCalcModel, true, sFileIdent_);
}

void MicrocodeOfRead::CreateComparisonFile() {
  microcode_.CreateComparisonFile(sFileIdent_);
  if (written_) written_();
}

void MicrocodeOfRead::RestartRead() {
  microcode_.bIfGoto = false;
  microcode_.bCarryIns = false;
  microcode_.comparisonList.clear();
  microcode_.iROMcount = 0;
}

std::string MicrocodeOfRead::FindCalcCode(int I, int iROMcount) {
  microcode_.iROMcount = iROMcount;
  return microcode_.FindCalcCode(I);
}

}  // namespace vantrel
