/*
 * Turns a definition record into the two forms the rest of the program uses. ChipOf parses each
 * hexadecimal and flag field once through its Value() into a SelectedChip. StatusPanelTexts shows
 * the same fields as their stored Text(), with the flags shown through BoolToYN.
 */
#include "catalogue/rom_selection.h"

#include "platform/number_text.h"

namespace vantrel {

SelectedChip ChipOf(const DefinitionRecord& record) {
  SelectedChip chip;
  chip.sRomName = record.id;
  chip.sCalcModel = record.calcModel;
  // The same CalcIdModel text with two separators: the hyphen form names the comparison file, the
  // space form is what the selector shows.
  chip.sFileIdent = CalcIdModel(record, bHyphen);
  chip.sDisplayName = CalcIdModel(record, bSpace);
  chip.iRomStart = record.romStart.Value();
  chip.iRomSize = record.romSize.Value();
  chip.iRamStart = record.ramStart.Value();
  chip.iRamSize = record.ramSize.Value();
  chip.bIfGotoModel = record.ifGoto.Value();
  chip.bBSinit = record.initBS.Value();
  chip.iBScodeOut = record.codeBS.Value();
  // Unsigned, so that a stored value of any size shifts without overflow.
  chip.iBScodeIn = static_cast<std::int32_t>(static_cast<std::uint32_t>(chip.iBScodeOut) << 6);
  chip.bMinus12V = record.volts.Value();
  return chip;
}

// The order of the nine texts is the order of the panels, so the record's note lands at index 8,
// kNotePanel.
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
