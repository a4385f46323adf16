#pragma once
// The words of a finished read marked Fail against the comparison data it was
// marked against, as the read's own lines mark them.

#include <cstdint>
#include <vector>

#include "readout/finished_read.h"

namespace vantrel {

// The addresses of the words marked Fail: word i sits on line
// (start mod 1024) + i of the comparison data; a word beyond its last line
// has no mark. Empty when the read had no comparison data.
std::vector<std::int64_t> FailAddresses(const FinishedRead& read);

}  // namespace vantrel
