#pragma once
// A read that ended with "Success!": its words, what names them and its
// verdict. The commands that work on a finished read take it from here.

#include <cstdint>
#include <vector>

#include "catalogue/rom_selection.h"
#include "microcode/reference_words.h"
#include "platform/local_time.h"
#include "platform/text_list.h"
#include "readout/read_judgement.h"

namespace vantrel {

// A ROM start of this or more lies in the second bank; the address within
// the bank is the rest.
inline constexpr std::int32_t kSecondBankStart = 0x10000;

struct FinishedRead {
  SelectedChip chip;  // the chip it was read from: its names, model and ROM start
  std::vector<std::uint16_t> words;  // 10-bit words in read order
  ReferenceWords reference;  // the comparison data the read was marked against; empty when none
  ReadJudgement verdict;     // made once, as the read ended
  bool majority = false;     // the majority of three reads, told after its verdict
  LocalTime readAt;          // set by the front end that keeps it
};

}  // namespace vantrel
