#pragma once
// The order file "vnklodr.dat": the ROM names of the catalogue in display
// order, one a line. A ROM name that two models share stands in it twice.

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/definition_record.h"
#include "platform/text_list.h"

namespace vantrel {

inline constexpr const char* kOrderFileName = "vnklodr.dat";

// The ROM name of every definition, in order: the lines of the order file.
TextList OrderFileLines(const DefinitionList& romDataList);

// The order the names give, as indexes into romDataList: each name takes the
// first record not yet taken whose ROM name equals it exactly; a name without
// one is skipped. The records that no name takes follow in their order.
std::vector<std::size_t> StoredOrder(const DefinitionList& romDataList, const TextList& orderNames);

}  // namespace vantrel
