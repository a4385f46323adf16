#pragma once
// The catalogue listing of the log pane: a header and one row per definition,
// columns padded with blanks so that they line up in a fixed-pitch font.

#include <string>

#include "catalogue/definition_record.h"

namespace vantrel {

inline constexpr const char* kListingHeader =
    "Ident Numb-Model-ROM St-Size-RAM St-Size-If Goto-BS Reqd-BS Code-File-TogBS-Rst-ROM0-PCB Code / Note";

// The row of a definition; `comparisonFileExists` fills the File column.
std::string ListingRow(const DefinitionRecord& record, bool comparisonFileExists);

}  // namespace vantrel
