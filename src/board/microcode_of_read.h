#pragma once
// The microcode of the selected chip as a read uses it: the opcode table and
// reference words built before the read, the instruction line of every word,
// and the words kept as comparison data at the end.

#include <functional>

#include "board/rom_read.h"
#include "microcode/microcode.h"

namespace vantrel {

class MicrocodeOfRead final : public ReadMicrocode {
 public:
  explicit MicrocodeOfRead(Microcode& microcode) : microcode_(microcode) {}

  ReadPreparation PrepareRead(Effects& out, const SelectedChip& parameters) override;
  std::string FindCalcCode(std::uint16_t word, std::int32_t offset) override {
    return microcode_.FindCalcCode(word, offset);
  }
  bool HasReferenceWords() const override { return !microcode_.compList.empty(); }
  const std::vector<std::int32_t>& FailedOffsets() const override { return microcode_.FailedOffsets(); }
  const ReferenceWords& Reference() const override { return microcode_.compList; }
  std::vector<std::int32_t> FailedOffsetsOf(const std::vector<std::uint16_t>& words) override;
  void CreateComparisonFile(Effects& out, const std::vector<std::uint16_t>& words) override;
  // Told after every attempt to write the comparison file, so that what shows
  // whether the chip has comparison data can look again.
  void AfterComparisonFile(std::function<void()> written) { written_ = std::move(written); }
  void RestartRead() override;

 private:
  Microcode& microcode_;
  SelectedChip parameters_;
  std::function<void()> written_;
};

}  // namespace vantrel
