#pragma once
// The other bank of a Spice block, for Check ROM Checksum: a definition of
// the same model whose words lie at the block's address in the other bank
// (its ROM start 10000 more or less), and its words from its last read of
// this run, or else from its comparison file; or a banked row of the known
// chips table, which names the chip whose words are needed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/definition_record.h"
#include "catalogue/known_chips.h"
#include "readout/read_history.h"
#include "readout/rom_checksum.h"

namespace vantrel {

// The partner of the 1024-word block at `address` (within bank `bank`) of a
// `model` chip among `romDataList`. Its words are taken from `reads`, or else
// from its comparison file in `sFilePath`; the words outside the partner
// definition count as 0. A partner with neither has no words. Without such a
// definition, a row of `knownChips` that puts the block in the other bank is
// a partner without words, which names the chip to read; no value when
// neither knows the block in the other bank.
std::optional<OtherBankWords> FindBankPartner(std::string_view model, std::uint32_t address, unsigned bank,
                                              const DefinitionList& romDataList, const ReadHistory& reads,
                                              const std::string& sFilePath, const std::vector<KnownChip>& knownChips);

}  // namespace vantrel
