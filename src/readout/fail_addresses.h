#pragma once
// The words of a finished read marked Fail, as the read's own lines mark them
// and its verdict after "Success!" counts them.

#include <cstdint>
#include <vector>

#include "microcode/microcode.h"
#include "readout/finished_read.h"

namespace vantrel {

// The addresses of the words of `read` that their instruction lines mark
// Fail: a word that differs from its reference line, and a word with no code
// in the opcode table. The words are marked again, in order, with the opcode
// table `microcode` holds for the chip and the read's own reference words,
// so the tool counts what the window's verdict counts. Empty when the read
// had no comparison data: then nothing is marked OK or Fail.
std::vector<std::int64_t> FailAddresses(const FinishedRead& read, Microcode& microcode);

}  // namespace vantrel
