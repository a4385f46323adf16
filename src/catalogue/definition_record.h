#pragma once
// The definition record of the catalogue and its routines, used across the program.
//
// A definition is a tilde record: 14 fields, each followed by "~".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "platform/text_list.h"

namespace vantrel {

// Field indexes of a ROM IC definition record.
enum RomDataField : int {
  rdID = 0,         // ROM name (part number)
  rdCalcModel = 1,  // one of aCalcModels
  rdROMstart = 2,   // hexadecimal
  rdROMsize = 3,    // hexadecimal
  rdRAMstart = 4,   // hexadecimal
  rdRAMsize = 5,    // hexadecimal
  rdIfGoto = 6,     // flag
  rdInitBS = 7,     // flag
  rdCodeBS = 8,     // hexadecimal
  rdVolts = 9,      // flag: true needs -12 V and +6 V
  rdNote = 10,      // free text
  rdBStoggle = 11,  // flag
  rdReset1014 = 12, // flag
  rdRom0 = 13,      // flag
};

// CalcIdModel's separator: the file ident "1818-0229-67" or the display name "1818-0229 67".
inline constexpr bool bHyphen = true;
inline constexpr bool bSpace = false;

// The calculator models, in the order the edit dialog offers them and the
// catalogue sort groups them.
inline constexpr std::array<std::string_view, 18> aCalcModels = {
    "19C", "21", "22", "25", "29C", "31E", "32E", "33E", "33C",
    "34C", "37E", "38E", "38C", "67",  "91",  "92",  "95C", "97",
};

// Index in aList of the first record other than iSkipIndex whose field 0 is
// exactly aID; -1 when there is none. Pass -1 to skip nothing.
int CheckDuplicateID(const TextList& aList, std::string_view aID, int iSkipIndex);

// Sorts the records by ROM start address (field 2 as hexadecimal, 0 when it is
// not), keeping the order of records with equal addresses.
void SortListValue(TextList& aList);

// The file ident (bHyphen) or the display name (bSpace) of a record.
std::string CalcIdModel(std::string_view aRecord, bool bType);

}  // namespace vantrel
