/*
 * Picks out the known chips a probe found that the catalogue lacks, offers them, and adds them.
 * ChipsToAdd gathers each one once with its block's words. AddProbedChipsQuestion builds the
 * prompt. AddProbedChips adds the definitions through the catalogue and then writes comparison
 * files only for the chips the catalogue now holds.
 */
#include "readout/probe_add.h"

#include <algorithm>

#include "catalogue/definition_record.h"

namespace vantrel {
namespace {

// A definition holds a row when its id is the row's ROM name and its model equals the row's model.
bool Holds(const DefinitionList& romDataList, const KnownChip& row) {
  const std::string name = KnownChipRomName(row);
  return std::any_of(romDataList.begin(), romDataList.end(), [&](const DefinitionRecord& record) {
    return record.id == name && record.calcModel == row.model;
  });
}

}  // namespace

std::vector<ProbedChip> ChipsToAdd(const std::vector<ProbedBlock>& blocks, const DefinitionList& romDataList) {
  std::vector<ProbedChip> chips;
  for (const ProbedBlock& block : blocks) {
    for (const KnownChip& row : block.images) {
      // A row found in several blocks is kept once, with the words of the first block that named
      // it.
      const bool listed = std::any_of(chips.begin(), chips.end(), [&](const ProbedChip& chip) { return chip.row == row; });
      if (!listed && !Holds(romDataList, row)) chips.push_back({row, block.words});
    }
  }
  return chips;
}

std::string AddProbedChipsQuestion(const std::vector<ProbedChip>& chips) {
  // The question's lines are separated by carriage returns, and an empty line comes before the
  // closing question.
  std::string text = "The probe found known chips that the catalogue does not hold:\r";
  for (const ProbedChip& chip : chips) text += KnownChipRomName(chip.row) + " " + chip.row.model + "\r";
  return text + "\rAdd them, with the words read as their comparison data?";
}

std::size_t AddProbedChips(const std::vector<ProbedChip>& chips, Catalogue& catalogue, Microcode& microcode,
                           Effects& out) {
  DefinitionList definitions;
  for (const ProbedChip& chip : chips) definitions.push_back(KnownChipDefinition(chip.row));
  // All definitions go to the catalogue in one call; its count of added definitions is the result,
  // whatever the comparison files do.
  const std::size_t added = catalogue.AddKnownChips(definitions, out).added;
  for (const ProbedChip& chip : chips) {
    // Only where the definition now is there: an add that failed keeps no data.
    if (!Holds(catalogue.romDataList(), chip.row)) continue;
    microcode.CreateComparisonFile(out, CalcIdModel(KnownChipDefinition(chip.row), bHyphen), chip.words);
  }
  return added;
}

}  // namespace vantrel
