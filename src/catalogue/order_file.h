#pragma once
// The order file "vnklodr.dat": the ROM names of the catalogue in display
// order, one a line. A ROM name that two models share stands in it twice.

#include <string>

#include "platform/text_list.h"

namespace vantrel {

inline constexpr const char* kOrderFileName = "vnklodr.dat";

// Field 0 of every record, in order: the lines of the order file.
TextList OrderFileLines(const TextList& romDataList);

// Puts the records into the order the names give: each name takes the first
// record not yet taken whose ROM name equals it exactly; a name without one
// is skipped. The records that no name takes follow in their order.
void ApplyStoredOrder(TextList& romDataList, const TextList& orderNames);

}  // namespace vantrel
