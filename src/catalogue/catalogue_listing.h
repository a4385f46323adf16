#pragma once
// The catalogue listing of the log pane: a header and one row per definition,
// columns padded with blanks so that they line up in a fixed-pitch font.

#include <string>
#include <string_view>

namespace vantrel {

inline constexpr const char* kListingHeader =
    "Ident Numb-Model-ROM St-Size-RAM St-Size-If Goto-BS Reqd-BS Code-File-TogBS-Rst-ROM0-PCB Code / Note";

// The row of a record; `comparisonFileExists` fills the File column.
std::string ListingRow(std::string_view record, bool comparisonFileExists);

}  // namespace vantrel
