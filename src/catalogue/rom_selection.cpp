#include "catalogue/rom_selection.h"

#include "catalogue/definition_record.h"
#include "platform/text.h"

namespace vantrel {
namespace {

bool FlagField(std::string_view record, int field) { return TryStrToBool(GTW(record, field)).value_or(false); }

}  // namespace

RomParams ReadRomParams(std::string_view record) {
  RomParams params;
  params.sCalcModel = GTW(record, rdCalcModel);
  params.iRomStart = StrToHexDef(GTW(record, rdROMstart), 0);
  params.iRomSize = StrToHexDef(GTW(record, rdROMsize), 0);
  params.iRamStart = StrToHexDef(GTW(record, rdRAMstart), 0);
  params.iRamSize = StrToHexDef(GTW(record, rdRAMsize), 0);
  params.bIfGotoModel = FlagField(record, rdIfGoto);
  params.bBSinit = FlagField(record, rdInitBS);
  params.iBScodeOut = StrToHexDef(GTW(record, rdCodeBS), 0);
  // Unsigned, so that a stored value of any size shifts without overflow.
  params.iBScodeIn = static_cast<std::int32_t>(static_cast<std::uint32_t>(params.iBScodeOut) << 6);
  return params;
}

std::array<std::string, kStatusPanelTexts> StatusPanelTexts(std::string_view record, bool comparisonFileExists) {
  return {
      GTW(record, rdROMstart),
      GTW(record, rdROMsize),
      GTW(record, rdRAMstart),
      GTW(record, rdRAMsize),
      "Gto=" + BoolToYN(FlagField(record, rdIfGoto)),
      "BS Ini=" + BoolToYN(FlagField(record, rdInitBS)),
      "BS=" + GTW(record, rdCodeBS),
      "File=" + BoolToYN(comparisonFileExists),
      GTW(record, rdNote),
  };
}

}  // namespace vantrel
