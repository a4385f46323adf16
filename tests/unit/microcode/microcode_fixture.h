#pragma once
// A Microcode object on an in-memory log and scripted message boxes, with a
// real program folder for its codes and comparison files.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "microcode/microcode.h"
#include "../../support/fake_log.h"
#include "../../support/scripted_messages.h"
#include "../../support/unexpected_box_failure.h"
#include "../../support/temp_folder.h"
#include "store/binary_list_file.h"

namespace vantrel::fixtures {

// A record of the codes file for Woodstock code `code`.
inline std::string CodeRecord(std::string_view code, std::string_view text, std::string_view models = "AM",
                              std::string_view carry = "0") {
  return "~~" + std::string(code) + "~~~" + std::string(text) + "~~" + std::string(models) + "~" +
         std::string(carry) + "~";
}

class MicrocodeTest : public ::testing::Test {
 protected:
  MicrocodeTest() {
    fakes::FailTestOnUnexpectedBox(messages);
  }

  void WriteCodes(const TextList& records) { ASSERT_TRUE(SaveBinaryFile(folder.File("OCM.dat"), records)); }
  void WriteComparison(std::string_view ident, const TextList& words) {
    ASSERT_TRUE(SaveBinaryFile(folder.File(std::string(ident) + ".hfl"), words));
  }

  // The microcode's effects, applied as the driver applies them.
  void Apply(const Effects& out) {
    for (const Effect& effect : out) ApplyLogEffect(effect, log, messages);
  }
  // buildFile with its effects applied; the question of a read without
  // comparison data is asked as the read asks it: true when the caller goes on.
  bool Build(std::string_view sCalc, bool bProgMode, std::string_view sFileIdent, std::size_t linesNeeded = 0) {
    Effects out;
    const ReadPreparation result = microcode.buildFile(out, sCalc, bProgMode, sFileIdent, linesNeeded);
    Apply(out);
    if (result == ReadPreparation::kAsk) return messages.ConfirmYesNo(kComparisonMissingRead);
    return result == ReadPreparation::kGo;
  }
  bool CreateComparisonFile(Microcode& on, std::string_view sFileIdent, const std::vector<std::uint16_t>& words) {
    Effects out;
    const bool written = on.CreateComparisonFile(out, sFileIdent, words);
    Apply(out);
    return written;
  }
  void List(const std::optional<SelectedChip>& selected) {
    Effects out;
    microcode.listOpsSBClick(out, selected);
    Apply(out);
  }

  TempFolder folder;
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  Microcode microcode{folder.WithSeparator()};
};

}  // namespace vantrel::fixtures
