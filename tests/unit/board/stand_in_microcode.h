#pragma once
// A stand-in for the microcode of a read where a test looks at the protocol
// only: every word's text is "op" and its hex word, marked OK or Fail against
// the reference words it is given, as the real instruction lines are.

#include <cstdio>
#include <string>
#include <vector>

#include "board/rom_read.h"

namespace vantrel::fakes {

class StandInMicrocode : public ReadMicrocode {
 public:
  bool PrepareRead(const RomReadParameters& parameters) override {
    ++prepared;
    words.clear();
    iRomStart = parameters.iRomStart;
    return prepareResult;
  }
  std::string FindCalcCode(int I, int iROMcount) override {
    char text[16];
    std::snprintf(text, sizeof text, "op%03X", static_cast<unsigned>(I));
    const std::size_t n = static_cast<std::size_t>(iRomStart % 1024 + iROMcount);
    if (n >= reference.size()) return text;
    return std::string(text) + (reference[n] == std::string(text + 2) ? " OK" : " Fail");
  }
  bool HasReferenceWords() const override { return !reference.empty(); }
  TextList& comparisonList() override { return words; }
  void CreateComparisonFile() override { created.push_back(words); }
  void RestartRead() override {
    ++restarted;
    words.clear();
  }

  TextList reference;
  TextList words;
  bool prepareResult = true;
  int prepared = 0;
  int restarted = 0;
  int iRomStart = 0;
  std::vector<TextList> created;
};

}  // namespace vantrel::fakes
