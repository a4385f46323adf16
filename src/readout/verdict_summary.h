#pragma once
// A finished read's verdict in one line, as the command-line tool prints it
// after each chip: what failed, or what the words were judged by.

#include <string>

#include "readout/finished_read.h"

namespace vantrel {

// "3 of 1024 words Fail (0403 05F4 07FF)", "OK, 1024 words, the public image
// of 1818-0154 (25)", "no comparison data, 1024 words", ...; every failure
// the verdict holds, joined by "; ". At most kVerdictAddresses addresses are
// named of a list, then how many more there are.
std::string VerdictSummary(const FinishedRead& read);

}  // namespace vantrel
