// Import Comparison Data on real files: the comparison file written as a
// read's update writes it, the old one kept, the log lines, and the files
// that are refused with nothing written.

#include "readout/comparison_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "../../support/applied_effects.h"
#include "../../support/fake_log.h"
#include "../../support/scripted_messages.h"
#include "../../support/temp_folder.h"
#include "../../support/unexpected_box_failure.h"
#include "catalogue/definition_line.h"
#include "platform/atomic_file.h"
#include "platform/sha256.h"
#include "readout/word_export.h"
#include "readout/word_text.h"
#include "readout_fixtures.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

// Each test gets a fresh temporary folder as the program folder, a fake log whose lines are
// compared whole, and scripted messages that the constructor hands to FailTestOnUnexpectedBox
// before any test body runs.
class ComparisonImportTest : public ::testing::Test {
 protected:
  ComparisonImportTest() { fakes::FailTestOnUnexpectedBox(messages); }

  // A failing ASSERT_TRUE inside this helper ends only the helper, so the test is marked failed
  // but carries on to its next line.
  void Write(const std::string& name, std::string_view bytes) { ASSERT_TRUE(WriteFileAtomically(folder.File(name), bytes)); }
  // Read, then written unless there are doubts; true when written.
  bool Import(const std::string& name, const std::vector<KnownChip>& table) {
    // ReadImport giving no candidate means refused, and a candidate with a question stops here
    // too; the short-circuit keeps WriteImport from running in either case, which the refused-file
    // and doubts tests rely on.
    const std::optional<ImportCandidate> candidate = ReadImport(folder.File(name), name, record, table, effects.out);
    return candidate && !candidate->question &&
           WriteImport(candidate->imported, name, record, microcode, effects.out, table);
  }
  // EXPECT rather than ASSERT, so a missing or unreadable file gives an empty list and the
  // caller's comparison fails as well, with the file name shown.
  TextList Stored(const std::string& name) {
    TextList lines;
    EXPECT_TRUE(LoadBinaryFile(folder.File(name), lines)) << name;
    return lines;
  }

  // Members are built in declaration order, so folder must come before microcode reads its path,
  // and log and messages before effects is given them.
  fixtures::TempFolder folder;
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  Microcode microcode{folder.WithSeparator()};
  fakes::AppliedEffects effects{log, messages};
  // The part and model of this definition name the comparison file 1818-0154-25.hfl that the
  // import tests write and read back.
  const DefinitionRecord record = DefinitionOfLine("1818-0154~25~400~400~0~0~0~0~230~-1~~0~0~0~");
  const std::vector<std::uint16_t> words = fixtures::MadeUpWords(0x400, 12);
};

// The dialog proposes *.obj in the program folder, requires the chosen file to exist, and its
// filter also offers *.bin.
TEST_F(ComparisonImportTest, DialogOpensInTheProgramFolder) {
  const OpenDialogSettings dialog = ImportDialog(folder.WithSeparator());
  EXPECT_EQ(dialog.fileName, folder.File("*.obj"));
  EXPECT_TRUE(dialog.fileMustExist);
  EXPECT_NE(dialog.filter.find("*.bin"), std::string::npos);
}

TEST_F(ComparisonImportTest, WritesTheComparisonFileAndKeepsTheOldOne) {
  Write("25-old.obj", ObjText(fixtures::MadeUpRead(words, "25", 0x400)));
  ASSERT_TRUE(effects.Applied(Import("25-old.obj", {})));
  TextList expected;
  for (const std::uint16_t word : words) expected.push_back(WordText(word));
  EXPECT_EQ(Stored("1818-0154-25.hfl"), expected);
  // The update line, two blanks, the summary with count, range, bank and both file names, the
  // public-image verdict (none, as the table is empty), then a closing blank.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Updating comparion file... >OK", "", "",
                                                 "Imported 1024 words 0400-07FF (bank 0) from 25-old.obj into 1818-0154-25.hfl",
                                                 "Public image: no public image of the 25 is known within 0400-07FF", ""}));

  // Second import, from a BIN file of other words, over a comparison file that now exists: the old
  // file must survive as .hfl.bak and the update line must name it.
  const std::vector<std::uint16_t> other = fixtures::MadeUpWords(0x400, 13);
  Write("new.bin", BinBytes(fixtures::MadeUpRead(other)));
  log.Clear();
  ASSERT_TRUE(effects.Applied(Import("new.bin", {})));
  EXPECT_EQ(Stored("1818-0154-25.hfl.bak"), expected);
  EXPECT_EQ(Stored("1818-0154-25.hfl")[5], WordText(other[5]));
  EXPECT_EQ(log.lines.front(), "Updating comparion file (the old one kept as 1818-0154-25.hfl.bak)... >OK");
}

TEST_F(ComparisonImportTest, RefusedFilesWriteNothing) {
  // A comparison file already in place, its exact bytes saved, so the end of the test can show
  // that no refused import changed it or made a backup.
  Write("1818-0154-25.hfl", EncodeBinaryList({"001"}));
  const std::string before = fixtures::ReadBytes(folder.File("1818-0154-25.hfl"));
  Write("bad.obj", "0400:0001\n0401:2000\n");
  // A directory and a POSIX FIFO both carry the .obj extension yet are refused as not plain files.
  std::filesystem::create_directory(folder.File("folder.obj"));
  ASSERT_EQ(::mkfifo(folder.File("pipe.obj").c_str(), 0600), 0);
  {
    // Seeking to kMaxDataFileBytes and writing one byte makes a file one byte over the limit; the
    // block closes the stream so the size is on disk before the import.
    std::ofstream big(folder.File("big.bin"), std::ios::binary);
    big.seekp(static_cast<std::streamoff>(kMaxDataFileBytes));
    big.put('\0');
  }
  struct Case {
    const char* name;
    const char* line;
  };
  for (const Case& c : {Case{"bad.obj", "ERROR: Nothing imported: bad.obj line 2: word 2000 (octal) is above 3FF"},
                        Case{"folder.obj", "ERROR: Nothing imported: folder.obj: not a plain file"},
                        Case{"pipe.obj", "ERROR: Nothing imported: pipe.obj: not a plain file"},
                        Case{"big.bin", "ERROR: Nothing imported: big.bin: larger than 64 MB"},
                        Case{"gone.obj", "ERROR: Nothing imported: gone.obj: cannot be read"}}) {
    // Cleared for each case so the log holds exactly that case's error line and its trailing
    // blank.
    log.Clear();
    EXPECT_FALSE(effects.Applied(Import(c.name, {}))) << c.name;
    EXPECT_EQ(log.lines, (std::vector<std::string>{c.line, ""})) << c.name;
  }
  EXPECT_EQ(fixtures::ReadBytes(folder.File("1818-0154-25.hfl")), before);
  EXPECT_FALSE(std::filesystem::exists(folder.File("1818-0154-25.hfl.bak")));
}

// chip and banked hash the same words over the same range, so only model and bank decide which
// row, if any, the imported block matches.
TEST_F(ComparisonImportTest, TheImportedBlockAgainstThePublicImagesOfItsModel) {
  const std::vector<std::uint16_t> other = fixtures::MadeUpWords(0x400, 14);
  KnownChip chip{"25", "1818-0154", ChipKind::Rom, 0x400, 0x400, ChipBank::None, 0, 0, WordsSha256(words),
                 WordsFrom::Dump};
  KnownChip banked{"34C", "", ChipKind::RomRam, 0x400, 0x400, ChipBank::One, 0, 0, WordsSha256(words), WordsFrom::Source};
  const std::vector<KnownChip> table = {chip, banked};
  // The second field of ImportedWords is the bank: secondBank's range is printed with a leading 1,
  // as 10400-107FF.
  const ImportedWords same{ImportFormat::Obj, 0, 0x400, words};
  const ImportedWords differing{ImportFormat::Bin, 0, 0x400, other};
  const ImportedWords secondBank{ImportFormat::Hex, 1, 0x400, words};
  EXPECT_EQ(ImportedAgainstPublicImages(table, "25", same),
            TextList{"Public image: the imported words 0400-07FF are those of " + KnownChipName(chip)});
  EXPECT_EQ(ImportedAgainstPublicImages(table, "25", differing),
            TextList{"Public image: the imported words 0400-07FF differ from " + KnownChipName(chip)});
  EXPECT_EQ(ImportedAgainstPublicImages(table, "34C", secondBank),
            TextList{"Public image: the imported words 10400-107FF are those of " + KnownChipName(banked)});
  // The same words of another model, or of the other bank, are no match.
  EXPECT_EQ(ImportedAgainstPublicImages(table, "67", same),
            TextList{"Public image: no public image of the 67 is known within 0400-07FF"});
  EXPECT_EQ(ImportedAgainstPublicImages(table, "34C", same),
            TextList{"Public image: no public image of the 34C is known within 0400-07FF"});

  Write("25.bin", BinBytes(fixtures::MadeUpRead(words)));
  ASSERT_TRUE(effects.Applied(Import("25.bin", table)));
  EXPECT_EQ(log.lines.at(log.lines.size() - 2), "Public image: the imported words 0400-07FF are those of " + KnownChipName(chip));
}

TEST_F(ComparisonImportTest, WordsThatAreNotTheChipsPublicImageRaiseDoubts) {
  const std::vector<std::uint16_t> older = fixtures::MadeUpWords(0x400, 21);
  const std::vector<std::uint16_t> newer = fixtures::MadeUpWords(0x400, 22);
  // Two revisions of model 25 over the same range, each with its own hash; each case judges the
  // words against the selected definition's part.
  const std::vector<KnownChip> table = {
      {"25", "1818-0153", ChipKind::RomAnodeDriver, 0, 0x400, ChipBank::None, 0, 0, WordsSha256(older), WordsFrom::Dump},
      {"25", "1818-0168", ChipKind::RomAnodeDriver, 0, 0x400, ChipBank::None, 0, 0, WordsSha256(newer), WordsFrom::Dump},
  };
  const auto record = [](const char* line) { return DefinitionOfLine(line); };
  const DefinitionRecord revB = record("1818-0168~25~0~400~0~0~0~0~230~-1~~0~0~0~");
  const DefinitionRecord mine = record("MYROM~25~0~400~0~0~0~0~230~-1~~0~0~0~");
  std::vector<std::uint16_t> faulty = newer;
  faulty[7] ^= 1;
  const struct {
    const char* name;
    const DefinitionRecord& record;
    const std::vector<std::uint16_t>& words;
    std::string doubts;
  } cases[] = {
      {"its own image", revB, newer, ""},
      {"another revision's image", revB, older,
       "The imported words 0000-03FF differ from the public image of 1818-0168 (25).\r"
       "The imported words are the public image of 1818-0153 (25).\r"},
      {"its own image with a fault", revB, faulty,
       "The imported words 0000-03FF differ from the public image of 1818-0168 (25).\r"},
      {"a known part's image under another name", mine, older,
       "The imported words are the public image of 1818-0153 (25).\r"},
      {"words of no image under another name", mine, faulty, ""},
  };
  // One sentence per finding, each ending in \r: the selected part's image differs, then another
  // part's image the words are; an unknown part name can only get the second kind.
  for (const auto& c : cases) {
    EXPECT_EQ(ImportDoubts(table, c.record, {ImportFormat::Bin, 0, 0, c.words}), c.doubts) << c.name;
  }

  // With doubts nothing is written until the question is answered.
  Write("older.bin", BinBytes(fixtures::MadeUpRead(older)));
  const std::optional<ImportCandidate> candidate = ReadImport(folder.File("older.bin"), "older.bin", revB, table, effects.out);
  ASSERT_TRUE(candidate && candidate->question);
  // The question is the doubts, one more \r, then the prompt naming part and model.
  EXPECT_EQ(*candidate->question, candidate->doubts + "\rImport them as the comparison data of 1818-0168 25 all the same?");
  // ReadImport alone writes nothing: the file this definition would name is still absent.
  EXPECT_FALSE(std::filesystem::exists(folder.File("1818-0168-25.hfl")));
}

}  // namespace
}  // namespace vantrel
