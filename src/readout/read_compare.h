#pragma once
// Compare Reads: the lines that set the last two reads of a definition side
// by side and against the comparison data.

#include <cstdint>
#include <string>

#include "platform/sha256.h"
#include "platform/text_list.h"
#include "readout/finished_read.h"

namespace vantrel {

// The log lines of Compare Reads for `last` (with `previous`, the earlier read
// of the same words, or null): the empty line before, the comparison of the
// two reads, the bits that differ from `last.reference` when it holds any,
// and the empty line after.
TextList CompareLines(const FinishedRead* previous, const FinishedRead& last);

// "bits 6 0": the bits set in `changed`, highest first.
std::string ChangedBitsText(unsigned changed);

}  // namespace vantrel
