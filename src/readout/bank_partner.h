#pragma once
// The other bank of a Spice block, for Check ROM Checksum: a definition of
// the same model whose words lie at the block's address in the other bank
// (its ROM start 10000 more or less), and its words from its last read of
// this run, or else from its comparison file.

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/definition_record.h"
#include "readout/read_compare.h"
#include "readout/rom_checksum.h"

namespace vantrel {

// The partner of the 1024-word block at `address` (within bank `bank`) of a
// `model` chip among `romDataList`; no value when no definition holds the
// block in the other bank. Its words are taken from `reads`, or else from its
// comparison file in `sFilePath`; the words outside the partner definition
// count as 0. A partner with neither has no words.
std::optional<OtherBankWords> FindBankPartner(std::string_view model, std::uint32_t address, unsigned bank,
                                              const DefinitionList& romDataList, const ReadHistory& reads,
                                              const std::string& sFilePath);

}  // namespace vantrel
