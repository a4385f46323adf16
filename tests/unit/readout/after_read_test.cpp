// The commands on finished reads as the window calls them: what the save
// dialogs offer, the files written, the messages when a file cannot be, and
// the lines appended to the log.

#include "readout/after_read.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../../support/applied_effects.h"
#include "../../support/fake_log.h"
#include "../../support/scripted_messages.h"
#include "../../support/unexpected_box_failure.h"
#include "../../support/temp_folder.h"
#include "readout/word_export.h"
#include "readout/word_import.h"
#include "readout_fixtures.h"

namespace vantrel {
namespace {

using Kind = fakes::ScriptedMessages::Kind;

class AfterReadTest : public ::testing::Test {
 protected:
  // Any message box not announced first with messages.Expect fails the test.
  AfterReadTest() {
    fakes::FailTestOnUnexpectedBox(messages);
  }

  fixtures::TempFolder folder;
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  // The temp folder, with its separator, serves as the program folder, so dialog names and written
  // files land in it.
  AfterRead commands{folder.WithSeparator()};
  // Commands write what they would do into effects.out; Apply carries it out on the fake log and
  // message boxes.
  fakes::AppliedEffects effects{log, messages};
  // A fixed time keeps the stamps in file names predictable: year, month, day, then hour, minute,
  // second.
  const LocalTime now{2026, 12, 14, 9, 8, 7, 0};
};

// Each command that needs a read logs a line saying so and does nothing else, while the log can
// still be saved.
TEST_F(AfterReadTest, WithoutAReadOnlyTheLogCanBeSavedAndTheOthersSaySo) {
  EXPECT_FALSE(commands.HaveRead());
  commands.CompareReads(effects.out);
  effects.Apply();
  commands.CheckChecksum({}, effects.out);
  effects.Apply();
  commands.IdentifyChip({}, effects.out);
  effects.Apply();
  // Without a read, no export dialog comes out of Applied.
  EXPECT_FALSE(effects.Applied(commands.ExportDialog(effects.out)).has_value());
  commands.ExportLastRead(folder.File("words.obj"), "words.obj", effects.out);
  effects.Apply();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Compare Reads needs a read first: press Read ROM",
                                                 "Check ROM Checksum needs a read first: press Read ROM",
                                                 "Identify Chip needs a read first: press Read ROM",
                                                 "Export Last Read As needs a read first: press Read ROM"}));
  EXPECT_FALSE(std::filesystem::exists(folder.File("words.obj")));

  log.Clear();
  // No chip selected gives the vantrel-log prefix.
  const OpenDialogSettings dialog = commands.LogDialog(now, "");
  EXPECT_EQ(dialog.fileName, folder.File("vantrel-log-20261214-090807.txt"));
  EXPECT_EQ(dialog.defaultExtension, "txt");
  commands.SaveLog({"one", "two"}, folder.File("log.txt"), "log.txt", effects.out);
  effects.Apply();
  // The saved log ends each line with a lone LF.
  EXPECT_EQ(fixtures::ReadBytes(folder.File("log.txt")), "one\ntwo\n");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Log saved as log.txt"}));
}

TEST_F(AfterReadTest, TheLastReadNamesTheFilesAndIsExportedInTheFormatOfItsName) {
  const FinishedRead read = fixtures::MadeUpRead({0x232, 0x3FF, 0x001});
  commands.Record(read);
  EXPECT_TRUE(commands.HaveRead());
  // The log goes by the selected chip, which need not be the last read's.
  EXPECT_EQ(commands.LogDialog(now, "VT-0101-21").fileName, folder.File("VT-0101-21-20261214-090807.txt"));
  // The export dialog suggests an .obj named after the read's chip.
  const OpenDialogSettings dialog = effects.Applied(commands.ExportDialog(effects.out)).value();
  EXPECT_EQ(dialog.fileName, folder.File("1820-2105-33C-20261213-010203.obj"));  // the time of the read
  EXPECT_EQ(dialog.defaultExtension, "obj");

  // The extension picks the format, here the binary words, even in capitals.
  commands.ExportLastRead(folder.File("words.BIN"), "words.BIN", effects.out);
  effects.Apply();
  EXPECT_EQ(fixtures::ReadBytes(folder.File("words.BIN")), BinBytes(read));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Last read exported as words.BIN"}));

  messages.Expect(Kind::Error);
  // A .txt is not an export format, so an error box shows and no file is written.
  commands.ExportLastRead(folder.File("words.txt"), "words.txt", effects.out);
  effects.Apply();
  EXPECT_EQ(messages.shown.back(), kExportTypeMessage);
  EXPECT_FALSE(std::filesystem::exists(folder.File("words.txt")));
}

TEST_F(AfterReadTest, AFileThatCannotBeWrittenIsNamedInItsMessage) {
  commands.Record(fixtures::MadeUpRead({0x232}));
  const std::string nowhere = folder.File("no-such-folder/x.obj");
  messages.Expect(Kind::Error);
  // The messages name the file by the short name passed third, not the full path.
  commands.ExportLastRead(nowhere, "no-such-folder/x.obj", effects.out);
  effects.Apply();
  messages.Expect(Kind::Error);
  commands.SaveLog({"one"}, nowhere, "no-such-folder/x.obj", effects.out);
  effects.Apply();
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"ERROR: Failed to export the read to no-such-folder/x.obj",
                                                      "ERROR: Failed to save the log as no-such-folder/x.obj"}));
}

TEST_F(AfterReadTest, CompareChecksumAndIdentifyAppendTheirLines) {
  const FinishedRead read = fixtures::MadeUpRead({0x232, 0x3FF});
  // Recording the same read twice gives two reads to compare, which CompareLines shows as the read
  // against itself.
  commands.Record(read);
  commands.Record(read);
  commands.CompareReads(effects.out);
  effects.Apply();
  EXPECT_EQ(log.lines, CompareLines(&read, read));
  log.Clear();
  commands.CheckChecksum({}, effects.out);
  effects.Apply();
  // Only the start of the checksum line is fixed; the checksum itself depends on the made-up
  // words.
  EXPECT_EQ(log.lines.at(0).substr(0, 63), "ROM checksum of 1820-2105 33C, words 0000-0001 (0002-03FF taken");
  log.Clear();
  commands.IdentifyChip({}, effects.out);
  effects.Apply();
  // The program folder holds no .hfl file, so the second line says there is nothing to identify
  // against.
  EXPECT_EQ(log.lines.at(1), "Identify: there is no comparison data (.hfl file) in the program folder");
}

// A chip of bank 0 of a model with two banks names its bank in an .obj, and
// the file imports back into the same words.
TEST_F(AfterReadTest, TheObjOfAFirstBankChipOfABankedModelNamesItsBank) {
  // The known-chips row marks model 97 as ChipBank::Zero, which makes its export carry the bank
  // prefix.
  commands.UseKnownChips({{"97", "1818-0550", ChipKind::RomRam, 0x400, 0x400, ChipBank::Zero, 0, 0, "", WordsFrom::Dump}});
  const std::vector<std::uint16_t> words = fixtures::MadeUpWords(0x400, 5);
  commands.Record(fixtures::MadeUpRead(words, "97", 0x400));
  commands.ExportLastRead(folder.File("bank0.obj"), "bank0.obj", effects.out);
  effects.Apply();
  const std::string text = fixtures::ReadBytes(folder.File("bank0.obj"));
  EXPECT_NE(text.find("\n[0]2000:"), std::string::npos);
  ImportRefusal refusal;
  // Importing the text gives back the words, with the refusal's reason shown if it does not.
  const std::optional<ImportedWords> back = ImportWords(text, {0x400, 0x400}, refusal);
  ASSERT_TRUE(back) << refusal.reason;
  EXPECT_EQ(back->words, words);
  // A model of no banks writes no prefix.
  commands.Record(fixtures::MadeUpRead(words, "25", 0x400));
  commands.ExportLastRead(folder.File("plain.obj"), "plain.obj", effects.out);
  effects.Apply();
  // No square bracket anywhere in the text shows that no bank prefix was written.
  EXPECT_EQ(fixtures::ReadBytes(folder.File("plain.obj")).find('['), std::string::npos);
}

}  // namespace
}  // namespace vantrel
