#pragma once
// The selected definition as one value, and the texts of the status bar.

#include <array>
#include <cstdint>
#include <string>

#include "catalogue/definition_record.h"

namespace vantrel {

inline constexpr int kStatusPanelTexts = 9;
// The last panel holds the selected definition's note, and what to do when
// the catalogue has definitions but none is selected (a first start).
inline constexpr int kNotePanel = 8;
inline constexpr const char* kPickAChipNote = "Pick a chip in the list";

// The selected chip: everything the read, the RAM test, the microcode and the
// after-read commands take of a definition, built once when it is selected.
struct SelectedChip {
  std::string sRomName;      // "1818-0229"
  std::string sCalcModel;    // the calculator model, "67"
  std::string sFileIdent;    // ROM name "-" model: names the comparison file
  std::string sDisplayName;  // ROM name " " model: the selector's text
  std::int32_t iRomStart = 0;
  std::int32_t iRomSize = 0;    // above 0 enables "Read ROM"
  std::int32_t iRamStart = 0;
  std::int32_t iRamSize = 0;    // above 0 enables "Check RAM"
  bool bIfGotoModel = false;
  bool bBSinit = false;
  std::int32_t iBScodeOut = 0;  // the bank switch instruction
  std::int32_t iBScodeIn = 0;   // the same word left-aligned in 16 bits, as the board sends words
  bool bMinus12V = false;       // the Phi voltage link at -12V, else at GND
  bool operator==(const SelectedChip&) const = default;
};

// The chip of a definition. A hexadecimal text that does not read gives 0, a
// flag that does not read gives false.
SelectedChip ChipOf(const DefinitionRecord& record);

// The nine status bar texts of a definition: the fields as stored, the flags
// as "Y"/"N", and whether its comparison data file exists.
std::array<std::string, kStatusPanelTexts> StatusPanelTexts(const DefinitionRecord& record, bool comparisonFileExists);

}  // namespace vantrel
