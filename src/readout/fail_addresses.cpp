/*
 * Marks a finished read's words again through Microcode: the read's reference words are set first,
 * StartRead begins at the chip's ROM start, each word goes to FindCalcCode with its offset in
 * order, and each failed offset is turned into an address.
 */
#include "readout/fail_addresses.h"

namespace vantrel {

std::vector<std::int64_t> FailAddresses(const FinishedRead& read, Microcode& microcode) {
  std::vector<std::int64_t> fails;
  if (read.reference.empty()) return fails;
  microcode.compList = read.reference;
  microcode.StartRead(read.chip.iRomStart, read.chip.bIfGotoModel);
  for (std::size_t i = 0; i < read.words.size(); ++i) microcode.FindCalcCode(read.words[i], static_cast<std::int32_t>(i));
  for (const std::int32_t offset : microcode.FailedOffsets()) fails.push_back(std::int64_t{read.chip.iRomStart} + offset);
  return fails;
}

}  // namespace vantrel
