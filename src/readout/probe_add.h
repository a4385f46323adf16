#pragma once
// After a probe: the known chips it found that the catalogue does not hold,
// added as Add Known Chips adds them, with the words read as their
// comparison data (they are the public image).

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/known_chips.h"
#include "microcode/microcode.h"
#include "platform/effects.h"
#include "readout/probe_report.h"

namespace vantrel {

struct ProbedChip {
  KnownChip row;
  std::vector<std::uint16_t> words;  // its block as the probe read it
};

// The known chips of `blocks` that no definition of `romDataList` names (its
// ROM name and model), each once, in the blocks' order.
std::vector<ProbedChip> ChipsToAdd(const std::vector<ProbedBlock>& blocks, const DefinitionList& romDataList);

// The one question that offers them: their names, a line each.
std::string AddProbedChipsQuestion(const std::vector<ProbedChip>& chips);

// Adds each as Add Known Chips does, then writes its words as its comparison
// data; the log says what was done. How many definitions were added.
std::size_t AddProbedChips(const std::vector<ProbedChip>& chips, Catalogue& catalogue, Microcode& microcode,
                           Effects& out);

}  // namespace vantrel
