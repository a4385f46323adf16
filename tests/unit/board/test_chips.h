#pragma once
// Chips for the protocol tests, the fuzz target and the benchmarks, given
// only the fields a read or a RAM test sends or names its data by.

#include <string>
#include <utility>

#include "catalogue/rom_selection.h"

namespace vantrel::fakes {

inline SelectedChip ReadChip(int start, int size, int bankWordOut, int bankWordIn, bool bankSwitchAtStart,
                             bool ifGotoModel, std::string model, std::string fileIdent) {
  SelectedChip chip;
  chip.sCalcModel = std::move(model);
  chip.sFileIdent = std::move(fileIdent);
  chip.iRomStart = start;
  chip.iRomSize = size;
  chip.iBScodeOut = bankWordOut;
  chip.iBScodeIn = bankWordIn;
  chip.bBSinit = bankSwitchAtStart;
  chip.bIfGotoModel = ifGotoModel;
  return chip;
}

inline SelectedChip RamChip(int start, int size) {
  SelectedChip chip;
  chip.iRamStart = start;
  chip.iRamSize = size;
  return chip;
}

}  // namespace vantrel::fakes
