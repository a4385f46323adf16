#include "catalogue/rom_selection.h"

#include "platform/text.h"

namespace vantrel {

RomParams ReadRomParams(const DefinitionRecord& record) {
  RomParams params;
  params.sCalcModel = record.calcModel;
  params.iRomStart = record.romStart.Value();
  params.iRomSize = record.romSize.Value();
  params.iRamStart = record.ramStart.Value();
  params.iRamSize = record.ramSize.Value();
  params.bIfGotoModel = record.ifGoto.Value();
  params.bBSinit = record.initBS.Value();
  params.iBScodeOut = record.codeBS.Value();
  // Unsigned, so that a stored value of any size shifts without overflow.
  params.iBScodeIn = static_cast<std::int32_t>(static_cast<std::uint32_t>(params.iBScodeOut) << 6);
  return params;
}

std::array<std::string, kStatusPanelTexts> StatusPanelTexts(const DefinitionRecord& record, bool comparisonFileExists) {
  return {
      record.romStart.Text(),
      record.romSize.Text(),
      record.ramStart.Text(),
      record.ramSize.Text(),
      "Gto=" + BoolToYN(record.ifGoto.Value()),
      "BS Ini=" + BoolToYN(record.initBS.Value()),
      "BS=" + record.codeBS.Text(),
      "File=" + BoolToYN(comparisonFileExists),
      record.note,
  };
}

}  // namespace vantrel
