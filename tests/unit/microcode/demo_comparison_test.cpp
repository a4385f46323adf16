// The demo catalogue's comparison data, listed with the shipped codes file as
// "List ROM opcodes" shows it, and read back against itself.

#include <filesystem>

#include "catalogue/catalogue_files.h"
#include "microcode_fixture.h"
#include "platform/number_text.h"

#if defined(VANTREL_DEMO_CATALOGUE) && defined(VANTREL_CODES_FILE)

namespace vantrel {
namespace {

// The fixture adds nothing: each test gets the temporary program folder, the fake log and the
// Microcode object of MicrocodeTest.
class DemoComparisonData : public fixtures::MicrocodeTest {};

TEST_F(DemoComparisonData, ListsAsAPlausibleProgramAndReadsBackOk) {
  const std::filesystem::path demo(VANTREL_DEMO_CATALOGUE);
  // The shipped codes file is copied once, under the name OCM.dat, before any demo is listed, so
  // every listing in the loop builds its table from it.
  std::filesystem::copy_file(VANTREL_CODES_FILE, folder.File("OCM.dat"));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(demo)) {
    // Only .hfl comparison files count as demos, and each must have a .rdf definition of the same
    // stem beside it.
    if (entry.path().extension() != ".hfl") continue;
    ++files;
    const std::string ident = entry.path().stem().string();
    SCOPED_TRACE(ident);
    TextList definition;
    ASSERT_TRUE(LoadBinaryFile((demo / (ident + ".rdf")).string(), definition)) << "a demo definition owns the file";
    std::filesystem::copy_file(entry.path(), folder.File(ident + ".hfl"));
    const std::optional<DefinitionRecord> record = ReadDefinitionRecord(definition);
    ASSERT_TRUE(record.has_value());
    const SelectedChip rom = ChipOf(*record);

    log.Clear();
    List(rom);
    // Five heading lines, then one line per word, so each demo's comparison file must hold 1024
    // words.
    ASSERT_EQ(log.lines.size(), 5u + 1024u);
    int jumps = 0, calls = 0, tests = 0, carries = 0;
    for (std::size_t i = 5; i < log.lines.size(); ++i) {
      const std::string& line = log.lines[i];
      EXPECT_EQ(line.find("No code found"), std::string::npos) << line;
      EXPECT_EQ(line.find("No Instruction"), std::string::npos) << line;
      jumps += line.find(":  go to $") != std::string::npos;
      calls += line.find(":  jsb $") != std::string::npos;
      tests += line.find(":  if ") != std::string::npos;
      // The word is the three characters after the first double space, e.g. 0FB in "401  0FB:  go
      // to $3E"; text that is not hexadecimal gives 0.
      const int word = StrToHexDef(line.substr(line.find("  ") + 2, 3), 0);
      carries += microcode.aOpCodes[static_cast<std::size_t>(word)].acdCarry;
    }
    // Each kind of line must occur more than 20 times among the 1024.
    EXPECT_GT(jumps, 20);
    EXPECT_GT(calls, 20);
    EXPECT_GT(tests, 20);
    EXPECT_GT(carries, 20);

    // A read of a chip that holds these words marks every one OK.
    microcode.StartRead(rom.iRomStart, false);
    // Every word is read back at its own offset, and its mark starts at column 36 (index 35), so
    // all that follows must be exactly "OK".
    for (std::size_t offset = 0; offset < microcode.compList.size(); ++offset) {
      const std::optional<std::uint16_t> word = microcode.compList.Word(offset);
      ASSERT_TRUE(word) << "line " << offset;
      const std::string text = microcode.FindCalcCode(*word, static_cast<std::int32_t>(offset));
      ASSERT_EQ(text.substr(35), "OK") << microcode.compList.Text(offset) << " at " << offset;
    }
  }
  // Exactly two demo .hfl files are expected; adding or removing a demo changes this count.
  EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace vantrel

#endif
