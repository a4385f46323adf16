#pragma once
// The read parameters of the selected definition, as the ROM read, the RAM
// test and the microcode listing take them, and the texts of the status bar.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr int kStatusPanelTexts = 9;

struct RomParams {
  std::string sCalcModel;       // field 1
  std::int32_t iRomStart = 0;   // field 2
  std::int32_t iRomSize = 0;    // field 3; above 0 enables "Read ROM"
  std::int32_t iRamStart = 0;   // field 4
  std::int32_t iRamSize = 0;    // field 5; above 0 enables "Check RAM"
  bool bIfGotoModel = false;    // field 6
  bool bBSinit = false;         // field 7
  std::int32_t iBScodeOut = 0;  // field 8: the bank switch instruction
  std::int32_t iBScodeIn = 0;   // the same word left-aligned in 16 bits, as the board sends words
  bool operator==(const RomParams&) const = default;
};

// The parameters of a record. A hexadecimal text that does not read gives 0,
// a flag that does not read gives false.
RomParams ReadRomParams(std::string_view record);

// The nine status bar texts of a record: the fields as stored, the flags as
// "Y"/"N", and whether its comparison data file exists.
std::array<std::string, kStatusPanelTexts> StatusPanelTexts(std::string_view record, bool comparisonFileExists);

}  // namespace vantrel
