#pragma once
// A stand-in for the microcode of a read where a test looks at the protocol
// only: every word's text is "op" and its hex word, marked OK or Fail against
// the reference words it is given, as the real instruction lines are.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/rom_read.h"
#include "microcode/reference_words.h"

namespace vantrel::fakes {

class StandInMicrocode : public ReadMicrocode {
 public:
  ReadPreparation PrepareRead(Effects& /*out*/, const SelectedChip& parameters) override {
    ++prepared;
    failedOffsets.clear();
    iRomStart = parameters.iRomStart;
    return prepareResult;
  }
  std::string FindCalcCode(std::uint16_t word, std::int32_t offset) override {
    char text[16];
    std::snprintf(text, sizeof text, "op%03X", static_cast<unsigned>(word));
    const std::size_t n = ReferenceLine(iRomStart, static_cast<std::size_t>(offset));
    if (n >= reference.size()) return text;
    if (reference[n] == std::string(text + 2)) return std::string(text) + " OK";
    failedOffsets.push_back(offset);
    return std::string(text) + " Fail";
  }
  bool HasReferenceWords() const override { return !reference.empty(); }
  const std::vector<std::int32_t>& FailedOffsets() const override { return failedOffsets; }
  const ReferenceWords& Reference() const override {
    referenceWords = ReferenceWords(reference);
    return referenceWords;
  }
  std::vector<std::int32_t> FailedOffsetsOf(const std::vector<std::uint16_t>& words) override {
    failedOffsets.clear();
    for (std::size_t i = 0; i < words.size(); ++i) FindCalcCode(words[i], static_cast<std::int32_t>(i));
    return failedOffsets;
  }
  void CreateComparisonFile(Effects& /*out*/, const std::vector<std::uint16_t>& words) override {
    created.push_back(words);
  }
  void RestartRead() override {
    ++restarted;
    failedOffsets.clear();
  }

  TextList reference;
  mutable ReferenceWords referenceWords;
  ReadPreparation prepareResult = ReadPreparation::kGo;
  int prepared = 0;
  int restarted = 0;
  int iRomStart = 0;
  std::vector<std::vector<std::uint16_t>> created;
  std::vector<std::int32_t> failedOffsets;
};

}  // namespace vantrel::fakes
