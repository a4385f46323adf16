#pragma once
// A Microcode object on an in-memory log and scripted message boxes, with a
// real program folder for its codes and comparison files.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

  TempFolder folder;
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  Microcode microcode{folder.WithSeparator(), log, messages};
};

}  // namespace vantrel::fixtures
