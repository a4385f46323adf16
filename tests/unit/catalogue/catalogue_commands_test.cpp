// The catalogue commands, each checked on the files, romDataList, the
// selector, the order file and the log: add, modify, delete, list, reorder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "catalogue/catalogue_listing.h"
#include "catalogue/catalogue_order.h"
#include "catalogue_fakes.h"
#include "../../support/as_nobody.h"
#include "../../support/small_disk.h"

namespace vantrel {
namespace {

using catalogue_test::Def;
using catalogue_test::Defs;
using catalogue_test::Lines;
using catalogue_test::Record;
using catalogue_test::Rig;
using catalogue_test::Box;
namespace fs = std::filesystem;

// The log of a listing with no definitions: a blank line, the header and a blank line. Each
// definition adds one row before the last blank line.
const std::vector<std::string> kEmptyListing = {"", kListingHeader, ""};

// What the folder holds apart from the order file.
std::vector<std::string> DefinitionFiles(const Rig& rig) {
  // Names of the folder's entries, with the order file vnklodr.dat taken out by std::erase.
  std::vector<std::string> names = rig.folder.Names();
  std::erase(names, "vnklodr.dat");
  return names;
}

TEST(AddDefinition, FirstDefinitionIsWrittenListedAndSelected) {
  Rig rig;
  // A start on an empty folder shows a message, so that message is expected before Start and the
  // shown list is cleared after it.
  rig.messages.Expect(Box::Message);  // "No ROM files found"
  rig.Start();
  rig.messages.shown.clear();
  const std::string record = Record("1818-0229", "67", "0", "PCB A");

  // Applied carries out the effects the command put in rig.effects.out and gives back the
  // command's result; the assertion stops the test if the add failed.
  ASSERT_TRUE(rig.effects.Applied(rig.catalogue.AddDefinition(Def(record), rig.effects.out)));

  // The definition goes to a file named id-model.rdf, while the order file lists ids only.
  EXPECT_EQ(rig.ReadList("1818-0229-67.rdf"), TextList{record});
  EXPECT_EQ(rig.ReadList("vnklodr.dat"), TextList{"1818-0229"});
  EXPECT_EQ(rig.view.items, TextList{"1818-0229 67"});
  EXPECT_EQ(rig.view.itemIndex, 0);
  // The new definition is selected, so its parameters become the catalogue's.
  EXPECT_EQ(rig.catalogue.Params().iRomSize, 0x400);
  EXPECT_EQ(rig.view.buttonUpdates, 1);
  // A listing of the one definition follows the add: a blank line, the header, its row and a blank
  // line.
  EXPECT_EQ(rig.log.lines.size(), 4u);
  EXPECT_EQ(rig.log.lines[1], kListingHeader);
  EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(AddDefinition, FailedWriteLeavesTheCatalogueAsItWas) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  rig.catalogue.romCBClick(0);
  // A folder under the file's name makes the write fail.
  fs::create_directory(rig.folder.File("BBB-67.rdf"));  // a folder where the file should go

  rig.messages.Expect(Box::Message);
  EXPECT_FALSE(rig.effects.Applied(rig.catalogue.AddDefinition(Def(Record("BBB", "67")), rig.effects.out)));
  EXPECT_EQ(rig.messages.shown, std::vector<std::string>{"ERROR: Failed to save ROM data file"});
  EXPECT_EQ(rig.view.items, TextList{"AAA 67"});
  EXPECT_EQ(rig.catalogue.ItemIndex(), 0);
  EXPECT_EQ(rig.log.lines, TextList{"BBB-67.rdf could not be written: not a plain file"});
  // The failed add writes nothing else: the order file never appears.
  EXPECT_FALSE(fs::exists(rig.folder.File("vnklodr.dat")));
}

TEST(AddKnownChips, AddsEachNewPartOnceAndLeavesOneThatIsThere) {
  Rig rig;
  const std::string mine = Record("1818-0154", "25", "400", "my own");
  rig.WriteDefinition(mine);
  // This file holds model 21, so it does not match the known 1818-0153 of model 25, and that chip
  // is added.
  rig.WriteDefinition(Record("1818-0153", "21"));  // the same name under another model is another chip
  rig.Start();
  rig.catalogue.romCBClick(0);
  const int buttonUpdates = rig.view.buttonUpdates;

  const DefinitionList known = Defs({Record("1818-0153", "25", "0", "known chip"),
                                     Record("1818-0154", "25", "400", "known chip"),
                                     Record("1818-0168", "25", "0", "known chip")});
  // Of the three known chips, 1818-0154 25 is already there and keeps the user's note; the other
  // two are added.
  EXPECT_EQ(rig.effects.Applied(rig.catalogue.AddKnownChips(known, rig.effects.out)).added, 2u);

  EXPECT_EQ(rig.ReadList("1818-0154-25.rdf"), TextList{mine});
  EXPECT_EQ(rig.ReadList("1818-0153-25.rdf"), TextList{Record("1818-0153", "25", "0", "known chip")});
  EXPECT_EQ(rig.ReadList("1818-0168-25.rdf"), TextList{Record("1818-0168", "25", "0", "known chip")});
  ASSERT_EQ(rig.view.items.size(), 4u);
  // The added chips go at the end in the order given, and the last one added is selected.
  EXPECT_EQ(TextList(rig.view.items.begin() + 2, rig.view.items.end()), (TextList{"1818-0153 25", "1818-0168 25"}));
  EXPECT_EQ(rig.view.itemIndex, 3);
  EXPECT_EQ(rig.ReadList("vnklodr.dat").size(), 4u);
  // The buttons are updated once for the whole adding.
  EXPECT_EQ(rig.view.buttonUpdates, buttonUpdates + 1);
  // One line for the part that stays, then one listing of the whole catalogue.
  ASSERT_EQ(rig.log.lines.size(), 1u + 3u + 4u);
  EXPECT_EQ(rig.log.lines[0], "1818-0154 25 is in the catalogue already and stays as it is");
  EXPECT_EQ(rig.log.lines[2], kListingHeader);
  EXPECT_TRUE(rig.messages.shown.empty());

  // All of them there: nothing is written, selected or listed again.
  rig.log.lines.clear();
  // With every chip there, each one gives a "stays" line, 3 in all, with no listing and no button
  // update.
  const Catalogue::AddedKnownChips again = rig.effects.Applied(rig.catalogue.AddKnownChips(known, rig.effects.out));
  EXPECT_EQ(again.added, 0u);
  EXPECT_FALSE(again.failed) << "nothing was to be saved";
  EXPECT_EQ(rig.log.lines.size(), 3u);
  EXPECT_EQ(rig.view.buttonUpdates, buttonUpdates + 1);
}

TEST(AddKnownChips, AFailedWriteShowsOnceAndEndsTheAdding) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  fs::create_directory(rig.folder.File("BBB-67.rdf"));  // a folder where the file should go

  rig.messages.Expect(Box::Message);
  const Catalogue::AddedKnownChips result = rig.effects.Applied(
      rig.catalogue.AddKnownChips(Defs({Record("CCC", "67"), Record("BBB", "67"), Record("DDD", "67")}), rig.effects.out));
  // CCC is added before BBB fails. The failure ends the adding, so DDD is never written and the
  // message is shown once.
  EXPECT_EQ(result.added, 1u);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(rig.messages.shown, std::vector<std::string>{"ERROR: Failed to save ROM data file"});
  EXPECT_EQ(rig.view.items, (TextList{"AAA 67", "CCC 67"}));
  EXPECT_FALSE(fs::exists(rig.folder.File("DDD-67.rdf")));
}

// What lies in a definition's place that no definition was loaded from: a
// file the start could not read, or one put there since. Neither is replaced
// by an add, and the log says which file and why.
TEST(AddKnownChips, NeverReplacesAFileNoDefinitionWasLoadedFrom) {
  // These are three files that a start cannot read and reports under kRomFilesHaveErrors. An add
  // of the same ident must log the refusal, show the save error and leave the bytes as they were.
  const std::string record = Record("BBB", "67");
  const struct {
    const char* what;
    std::string bytes;
    const char* line;
  } cases[] = {
      {"random bytes", std::string(300, '\x9C'), "BBB-67.rdf could not be read as a definition, and is not replaced"},
      {"a record over the limit", EncodeBinaryList({std::string(5000, 'B') + "~67~0~400~0~10~0~0~230~-1~~0~0~0~"}),
       "BBB-67.rdf could not be read as a definition, and is not replaced"},
      {"an empty list file", EncodeBinaryList({}), "BBB-67.rdf could not be read as a definition, and is not replaced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.WriteDefinition(Record("AAA", "67"));
    fixtures::WriteBytes(rig.folder.File("BBB-67.rdf"), c.bytes);
    rig.Start();
    // The start names the file it could not read.
    EXPECT_EQ(rig.log.lines, (TextList{kRomFilesHaveErrors, "BBB-67.rdf"}));
    rig.log.Clear();
    rig.messages.Expect(Box::Message);

    const Catalogue::AddedKnownChips result =
        rig.effects.Applied(rig.catalogue.AddKnownChips(Defs({record}), rig.effects.out));
    EXPECT_EQ(result.added, 0u);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(rig.log.lines, TextList{c.line});
    EXPECT_EQ(rig.messages.shown.back(), "ERROR: Failed to save ROM data file");
    EXPECT_EQ(fixtures::ReadBytes(rig.folder.File("BBB-67.rdf")), c.bytes);
    EXPECT_EQ(rig.view.items, TextList{"AAA 67"});
  }

  // A definition file put there after the start.
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  rig.WriteDefinition(Record("BBB", "67", "0", "put there since"));
  rig.messages.Expect(Box::Message);
  EXPECT_TRUE(rig.effects.Applied(rig.catalogue.AddKnownChips(Defs({record}), rig.effects.out)).failed);
  EXPECT_EQ(rig.log.lines,
            TextList{"BBB-67.rdf holds a definition that the catalogue has not loaded, and is not replaced"});
  EXPECT_EQ(rig.ReadList("BBB-67.rdf"), TextList{Record("BBB", "67", "0", "put there since")});
}

// A save that fails names the file and the system's reason.
TEST(AddKnownChips, AFailedSaveNamesTheFileAndWhy) {
  const std::string record = Record("BBB", "67");
  const struct {
    const char* what;
    // A captureless lambda converts to this function pointer; each one puts something in the
    // definition file's place after the start.
    void (*place)(const std::string& path);
    const char* line;
  } cases[] = {
      {"a folder", [](const std::string& path) { fs::create_directory(path); },
       "BBB-67.rdf could not be written: not a plain file"},
      {"a link to /dev/null", [](const std::string& path) { fs::create_symlink("/dev/null", path); },
       "BBB-67.rdf could not be written: not a plain file"},
      {"a link into a missing folder", [](const std::string& path) { fs::create_symlink("gone/BBB-67.rdf", path); },
       "BBB-67.rdf could not be written: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.WriteDefinition(Record("AAA", "67"));
    rig.Start();
    // The entry is placed after Start, so the start itself sees only AAA.
    c.place(rig.folder.File("BBB-67.rdf"));
    rig.messages.Expect(Box::Message);
    EXPECT_TRUE(rig.effects.Applied(rig.catalogue.AddKnownChips(Defs({record}), rig.effects.out)).failed);
    EXPECT_EQ(rig.log.lines, TextList{c.line});
    // The placed entry stays as it is, and nothing else is created.
    EXPECT_EQ(DefinitionFiles(rig), (std::vector<std::string>{"AAA-67.rdf", "BBB-67.rdf"}));
  }
}

TEST(AddKnownChips, OnAFullDiskNothingIsAdded) {
  Rig rig;
  // SmallDisk mounts a 64 KiB file system over the rig's folder; where that cannot be done, the
  // test is skipped.
  fixtures::SmallDisk disk(rig.folder.Path().string(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no small file system can be mounted here";
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  // Fill takes the rest of the space, so the write of BBB-67.rdf runs out of room.
  disk.Fill();
  rig.messages.Expect(Box::Message);
  EXPECT_TRUE(rig.effects.Applied(rig.catalogue.AddKnownChips(Defs({Record("BBB", "67")}), rig.effects.out)).failed);
  EXPECT_EQ(rig.log.lines, TextList{"BBB-67.rdf could not be written: No space left on device"});
  // No partial BBB-67.rdf is left beside the definition and the filler file.
  EXPECT_EQ(rig.folder.Names(), (std::vector<std::string>{"AAA-67.rdf", "filler"}));
  EXPECT_EQ(rig.view.items, TextList{"AAA 67"});
}

TEST(AddKnownChips, InAFolderTheUserMayNotWriteNothingIsAdded) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  // The folder is made read-only for everyone. Root would still be able to write, so the add runs
  // as nobody, and the test is skipped when that user cannot be taken.
  ASSERT_EQ(::chmod(rig.folder.Path().c_str(), 0555), 0);
  rig.messages.Expect(Box::Message);
  {
    fixtures::AsNobody nobody;
    if (!nobody.Active()) GTEST_SKIP() << "needs root to become nobody";
    EXPECT_TRUE(rig.effects.Applied(rig.catalogue.AddKnownChips(Defs({Record("BBB", "67")}), rig.effects.out)).failed);
  }
  EXPECT_EQ(rig.log.lines, TextList{"BBB-67.rdf could not be written: Permission denied"});
  EXPECT_EQ(rig.folder.Names(), std::vector<std::string>{"AAA-67.rdf"});
}

TEST(ModifySelected, NoteOnlyRewritesTheSameFile) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67", "0", "old"));
  rig.WriteDefinition(Record("BBB", "67"));
  // An empty comparison file under BBB's ident, which a modify of the note must leave alone.
  fixtures::WriteBytes(rig.folder.File("BBB-67.hfl"), "");
  rig.Start();
  // Item 1 is BBB.
  rig.catalogue.romCBClick(1);

  // Only the note changes, so the id, the model and the file name stay the same.
  ASSERT_TRUE(rig.effects.Applied(rig.catalogue.ModifySelected(Def(Record("BBB", "67", "0", "new")), rig.effects.out)));
  EXPECT_EQ(rig.ReadList("BBB-67.rdf"), TextList{Record("BBB", "67", "0", "new")});
  EXPECT_EQ(DefinitionFiles(rig), (std::vector<std::string>{"AAA-67.rdf", "BBB-67.hfl", "BBB-67.rdf"}));
  EXPECT_TRUE(std::none_of(rig.log.lines.begin(), rig.log.lines.end(), [](const std::string& line) {
    return line.starts_with("The comparison file");
  })) << "the comparison file keeps its ident";
  EXPECT_EQ(rig.view.itemIndex, 1);
  // panels[8] shows the selected definition's note.
  EXPECT_EQ(rig.view.panels[8], "new");
}

TEST(ModifySelected, ModelChangeMovesTheFileAndSurvivesARestart) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  // A comparison file under the old ident.
  fixtures::WriteBytes(rig.folder.File("AAA-67.hfl"), "");
  rig.Start();
  rig.catalogue.romCBClick(0);

  // Changing the model from 67 to 21 changes the file name: AAA-21.rdf is written and AAA-67.rdf
  // removed, while AAA-67.hfl keeps its name.
  ASSERT_TRUE(rig.effects.Applied(rig.catalogue.ModifySelected(Def(Record("AAA", "21")), rig.effects.out)));
  EXPECT_EQ(DefinitionFiles(rig), (std::vector<std::string>{"AAA-21.rdf", "AAA-67.hfl"}));
  EXPECT_EQ(rig.view.items, TextList{"AAA 21"});
  EXPECT_EQ(rig.view.panels[7], "File=N") << "the comparison data stays under the old ident";
  EXPECT_EQ(rig.log.lines.back(), "The comparison file AAA-67.hfl keeps its name: rename it AAA-21.hfl to use it for AAA 21");

  // Restart builds the catalogue again from the folder, which now holds only the model 21
  // definition.
  Rig::Restart(rig);
  EXPECT_EQ(Lines(rig.catalogue.romDataList()), TextList{Record("AAA", "21")});
}

TEST(ModifySelected, FailedWriteOfTheNewIdentKeepsTheOldFile) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  rig.catalogue.romCBClick(0);
  // A folder where the new ident's file would go.
  fs::create_directory(rig.folder.File("AAA-21.rdf"));

  rig.messages.Expect(Box::Message);
  EXPECT_FALSE(rig.effects.Applied(rig.catalogue.ModifySelected(Def(Record("AAA", "21")), rig.effects.out)));
  EXPECT_EQ(rig.messages.shown, std::vector<std::string>{"ERROR: Failed to save ROM data file"});
  // The old file and the loaded definition are both unchanged.
  EXPECT_EQ(rig.ReadList("AAA-67.rdf"), TextList{Record("AAA", "67")});
  EXPECT_EQ(Lines(rig.catalogue.romDataList()), TextList{Record("AAA", "67")});
}

TEST(ModifySelected, OldFileThatCannotBeDeletedUndoesTheNewOne) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  rig.catalogue.romCBClick(0);
  // The old file is gone, so deleting it fails after the new file has been written.
  fs::remove(rig.folder.File("AAA-67.rdf"));  // removed by hand meanwhile

  rig.messages.Expect(Box::Message);
  EXPECT_FALSE(rig.effects.Applied(rig.catalogue.ModifySelected(Def(Record("AAA", "21")), rig.effects.out)));
  EXPECT_EQ(rig.messages.shown,
            std::vector<std::string>{"ERROR: Failed to delete file...\r\r" + rig.folder.File("AAA-67.rdf")});
  // The new AAA-21.rdf is removed again, leaving no definition file, while the catalogue keeps the
  // old record.
  EXPECT_EQ(DefinitionFiles(rig), std::vector<std::string>{});
  EXPECT_EQ(Lines(rig.catalogue.romDataList()), TextList{Record("AAA", "67")});
}

TEST(DeleteSelected, AsksThenDeletesAndSelectsTheFirst) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.WriteDefinition(Record("BBB", "67"));
  fixtures::WriteBytes(rig.folder.File("BBB-67.hfl"), "");
  rig.Start();
  rig.catalogue.romCBClick(1);
  // Button updates are counted from here.
  rig.view.buttonUpdates = 0;

  // A No deletes nothing; the count of button updates is 1 after it and 2 after the Yes.
  rig.messages.Expect(Box::YesNo, false);
  EXPECT_FALSE(rig.Delete());
  EXPECT_EQ(rig.messages.shown.back(), "CONFIRM!\r\rContinue and delete ROM data for: BBB 67?");
  EXPECT_EQ(rig.view.items.size(), 2u);
  EXPECT_EQ(rig.view.buttonUpdates, 1);

  rig.messages.Expect(Box::YesNo, true);
  // The Yes removes BBB-67.rdf but not BBB-67.hfl, selects the first remaining item and rewrites
  // the order file.
  EXPECT_TRUE(rig.Delete());
  EXPECT_EQ(DefinitionFiles(rig), (std::vector<std::string>{"AAA-67.rdf", "BBB-67.hfl"}));
  EXPECT_EQ(rig.view.items, TextList{"AAA 67"});
  EXPECT_EQ(rig.view.itemIndex, 0);
  EXPECT_EQ(rig.ReadList("vnklodr.dat"), TextList{"AAA"});
  EXPECT_EQ(rig.view.buttonUpdates, 2);
}

// A Yes that reaches the catalogue with nothing selected deletes nothing.
TEST(DeleteSelected, WithoutASelectionNothingIsAskedNorDeleted) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  rig.view.buttonUpdates = 0;
  // Start alone selects nothing, so there is no question to ask.
  EXPECT_FALSE(rig.catalogue.DeleteQuestion().has_value());
  EXPECT_FALSE(rig.catalogue.DeleteSelected(true, rig.effects.out));
  EXPECT_TRUE(rig.effects.out.Empty());
  EXPECT_EQ(DefinitionFiles(rig), std::vector<std::string>{"AAA-67.rdf"});
  EXPECT_EQ(rig.view.items, TextList{"AAA 67"});
  EXPECT_EQ(rig.view.buttonUpdates, 0);
}

TEST(DeleteSelected, LastDefinitionLeavesNoSelectionAndTheStatusBar) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67", "400"));
  rig.Start();
  rig.catalogue.romCBClick(0);
  // The panels are kept to show that deleting the last definition leaves the status bar as it was.
  const auto panels = rig.view.panels;
  rig.messages.Expect(Box::YesNo, true);
  EXPECT_TRUE(rig.Delete());
  // -1 means no item is selected.
  EXPECT_EQ(rig.catalogue.ItemIndex(), -1);
  EXPECT_TRUE(rig.view.items.empty());
  EXPECT_EQ(rig.view.panels, panels);
  EXPECT_EQ(rig.catalogue.Params().iRomStart, 0x400) << "the parameters are not reset";
}

TEST(DeleteSelected, FileRemovedByHandIsReportedAndKept) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  rig.catalogue.romCBClick(0);
  // The file is removed behind the catalogue's back.
  fs::remove(rig.folder.File("AAA-67.rdf"));
  rig.messages.Expect(Box::YesNo, true);
  // The Yes is followed by the error message box.
  rig.messages.Expect(Box::Message);
  EXPECT_FALSE(rig.Delete());
  EXPECT_EQ(rig.messages.shown.back(), "ERROR: Failed to delete file...\r\r" + rig.folder.File("AAA-67.rdf"));
  EXPECT_EQ(rig.view.items, TextList{"AAA 67"});
}

TEST(DeleteSelected, IdentLeavingTheFolderTouchesNothingOutside) {
  Rig rig;
  // The catalogue works in prog/, with victim-67.rdf one folder above it.
  fs::create_directory(rig.folder.File("prog"));
  fixtures::WriteBytes(rig.folder.File("victim-67.rdf"), "keep");
  // This catalogue has its own log, messages and view, apart from the rig's.
  catalogue_test::Log log;
  fakes::ScriptedMessages messages;
  fakes::FailTestOnUnexpectedBox(messages);
  catalogue_test::View view;
  // The empty last part gives the path a trailing separator.
  Catalogue catalogue((rig.folder.Path() / "prog" / "").string(), view);
  fakes::AppliedEffects effects{log, messages};
  // The record names the id "../victim", and as a file name, "../victim-67.rdf" from prog/ is the
  // victim file above it.
  fixtures::WriteBytes(rig.folder.File("prog/ESCAPE-67.rdf"),
                       EncodeBinaryList({"../victim~67~0~400~0~0~0~0~230~-1~~0~0~0~"}));
  // These are the same steps as a start: load the definitions, then the order, select item 0, and
  // carry out the effects.
  catalogue.LoadRomsFile(effects.out);
  catalogue.LoadSortOrderList();
  catalogue.romCBClick(0);
  effects.Apply();
  // The definition is loaded, but it is logged as not matching its file.
  EXPECT_EQ(log.lines, std::vector<std::string>{"ESCAPE-67.rdf holds the definition ../victim-67, not ESCAPE-67"});

  messages.Expect(Box::Message);
  // A modify to ../victim with model 21 is refused with the save error.
  EXPECT_FALSE(catalogue.ModifySelected(Def("../victim~21~0~400~0~0~0~0~230~-1~~0~0~0~"), effects.out));
  effects.Apply();
  EXPECT_EQ(messages.shown.back(), "ERROR: Failed to save ROM data file");
  messages.Expect(Box::YesNo, true);
  // The delete removes ESCAPE-67.rdf, the file the definition came from, and victim-67.rdf keeps
  // its bytes.
  EXPECT_TRUE(catalogue.DeleteSelected(messages.ConfirmYesNo(*catalogue.DeleteQuestion()), effects.out))
      << "the file it was loaded from";
  effects.Apply();
  EXPECT_EQ(fixtures::ReadBytes(rig.folder.File("victim-67.rdf")), "keep");
  EXPECT_EQ(rig.folder.Names(), (std::vector<std::string>{"prog", "victim-67.rdf"}));
  EXPECT_FALSE(fs::exists(rig.folder.File("prog/ESCAPE-67.rdf")));
}

// Each definition file of the folder with the record it holds.
std::map<std::string, std::string> DefinitionsOnDisk(const Rig& rig) {
  // Every name but the order file is read as a list; each file maps to its first record, or to an
  // empty string for an empty list.
  std::map<std::string, std::string> files;
  for (const std::string& name : DefinitionFiles(rig)) {
    const TextList lines = rig.ReadList(name);
    files[name] = lines.empty() ? std::string() : lines.front();
  }
  return files;
}

// Two files hold the same display name. Each command must act on the file its selected definition
// came from, and a write onto a file that holds another definition is refused.
TEST(CatalogueCommands, ActOnTheFileEachDefinitionCameFrom) {
  // VT-0101-21.rdf copied to VT-0999-21.rdf: two definitions "VT-0101 21",
  // the copy (item 1) in a file of another name.
  const std::string original = Record("VT-0101", "21", "0", "original");
  const std::string copy = Record("VT-0101", "21", "0", "copy");
  enum class Command { Delete, Modify, Add };
  struct Case {
    const char* what;
    Command command;
    int selected;
    std::string record;  // for Modify and Add
    bool changed;
    std::map<std::string, std::string> files;
  };
  const std::vector<Case> cases = {
      {"deleting the copy deletes its file", Command::Delete, 1, "", true, {{"VT-0101-21.rdf", original}}},
      {"deleting the original keeps the copy", Command::Delete, 0, "", true, {{"VT-0999-21.rdf", copy}}},
      {"a new note goes to the copy's own file", Command::Modify, 1, Record("VT-0101", "21", "0", "new"), true,
       {{"VT-0101-21.rdf", original}, {"VT-0999-21.rdf", Record("VT-0101", "21", "0", "new")}}},
      {"the copy renamed after its file keeps the file", Command::Modify, 1, Record("VT-0999", "21"), true,
       {{"VT-0101-21.rdf", original}, {"VT-0999-21.rdf", Record("VT-0999", "21")}}},
      {"the copy renamed again moves out of its file", Command::Modify, 1, Record("VT-0888", "21"), true,
       {{"VT-0101-21.rdf", original}, {"VT-0888-21.rdf", Record("VT-0888", "21")}}},
      {"the original renamed onto the copy's file is refused", Command::Modify, 0, Record("VT-0999", "21"), false,
       {{"VT-0101-21.rdf", original}, {"VT-0999-21.rdf", copy}}},
      {"a new definition onto the copy's file is refused", Command::Add, -1, Record("VT-0999", "21"), false,
       {{"VT-0101-21.rdf", original}, {"VT-0999-21.rdf", copy}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.WriteList("VT-0101-21.rdf", {original});
    rig.WriteList("VT-0999-21.rdf", {copy});
    rig.Start();
    // Both files load, and the copy is logged as not matching its file name.
    ASSERT_EQ(rig.view.items, (TextList{"VT-0101 21", "VT-0101 21"}));
    ASSERT_EQ(rig.log.lines, std::vector<std::string>{"VT-0999-21.rdf holds the definition VT-0101-21, not VT-0999-21"});
    rig.log.lines.clear();
    rig.catalogue.romCBClick(c.selected);

    bool changed = false;
    // A refused command shows the save error box, so that box is expected up front; a delete also
    // answers its question Yes.
    if (!c.changed) rig.messages.Expect(Box::Message);
    switch (c.command) {
      case Command::Delete:
        rig.messages.Expect(Box::YesNo, true);
        changed = rig.Delete();
        break;
      case Command::Modify: changed = rig.effects.Applied(rig.catalogue.ModifySelected(Def(c.record), rig.effects.out)); break;
      case Command::Add: changed = rig.effects.Applied(rig.catalogue.AddDefinition(Def(c.record), rig.effects.out)); break;
    }
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(DefinitionsOnDisk(rig), c.files);
    if (!c.changed) {
      EXPECT_EQ(rig.messages.shown, std::vector<std::string>{"ERROR: Failed to save ROM data file"});
      EXPECT_EQ(rig.log.lines, std::vector<std::string>{
                                   "VT-0999-21.rdf holds the definition VT-0101-21, not VT-0999-21, and is not replaced"});
      // A refused command leaves the loaded definitions as they were.
      EXPECT_EQ(Lines(rig.catalogue.romDataList()), (TextList{original, copy}));
    }
    // The next start finds what the command left.
    const TextList records = Lines(rig.catalogue.romDataList());
    Rig::Restart(rig);
    TextList restarted = Lines(rig.catalogue.romDataList());
    TextList expected = records;
    std::sort(restarted.begin(), restarted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(restarted, expected);
  }
}

// The order file names VT-0101 twice. The first mention goes to VT-0101-21.rdf and the second to
// the copy, as DefinitionFiles shows.
TEST(CatalogueCommands, FilesFollowTheirDefinitionsThroughAReorder) {
  Rig rig;
  rig.WriteList("VT-0101-21.rdf", {Record("VT-0101", "21", "0", "original")});
  rig.WriteList("VT-0999-21.rdf", {Record("VT-0101", "21", "0", "copy")});
  rig.WriteDefinition(Record("AAA", "21"));
  rig.WriteList("vnklodr.dat", {"VT-0101", "AAA", "VT-0101"});
  rig.Start();
  EXPECT_EQ(rig.catalogue.DefinitionFiles(), (TextList{"VT-0101-21.rdf", "AAA-21.rdf", "VT-0999-21.rdf"}));
  rig.catalogue.romCBClick(2);  // the copy
  // The two "VT-0101 21" names are matched in their order, so the copy stays after the original,
  // moves to index 1, and has AAA behind it.
  ASSERT_TRUE(rig.effects.Applied(rig.catalogue.ApplyOrder({"VT-0101 21", "VT-0101 21", "AAA 21"}, rig.effects.out)));
  EXPECT_EQ(rig.catalogue.ItemIndex(), 1) << "the selection follows the copy";
  EXPECT_EQ(rig.catalogue.DefinitionFiles(), (TextList{"VT-0101-21.rdf", "VT-0999-21.rdf", "AAA-21.rdf"}));
  rig.messages.Expect(Box::YesNo, true);
  ASSERT_TRUE(rig.Delete());
  // Deleting the selected copy removes VT-0999-21.rdf, not the original.
  EXPECT_EQ(DefinitionFiles(rig), (std::vector<std::string>{"AAA-21.rdf", "VT-0101-21.rdf"}));
}

// Columns have fixed widths, and the first row's flags all show N.
TEST(doListROMdata, RowsLineUpUnderTheHeader) {
  EXPECT_EQ(ListingRow(Def(Record("1818-0229", "67", "0", "PCB A")), false),
            "1818-0229  67    0      400  0      10   N       N       230     N    N     N   N    PCB A");
  // A 12-character name fills its column and runs into the model with no space between; the flags
  // that are -1 in this record show Y.
  EXPECT_EQ(ListingRow(Def("LONGER-NAME1~67~0~400~0~10~-1~-1~230~0~~-1~-1~-1~"), true),
            "LONGER-NAME167    0      400  0      10   Y       Y       230     Y    Y     Y   Y    ");

  Rig rig;
  // With no definitions, the listing is just the header between blank lines.
  rig.catalogue.doListROMdata(rig.effects.out);
  rig.effects.Apply();
  EXPECT_EQ(rig.log.lines, kEmptyListing);
}

TEST(ApplyOrder, ClickedOrderThenTheRestAndTheSelectionFollows) {
  Rig rig;
  for (const char* name : {"AAA", "BBB", "CCC", "DDD", "EEE"}) rig.WriteDefinition(Record(name, "67"));
  rig.Start();
  rig.catalogue.romCBClick(1);  // BBB

  // PutData, then RestoreData, fill the left list with the catalogue's names.
  OrderLists lists;
  lists.PutData(rig.catalogue.DisplayNames());
  lists.RestoreData();
  // Each click on the left list moves that item to the end of the right list. Each index counts
  // the left list as the earlier moves left it: after DDD and AAA go, index 1 is CCC.
  lists.ListBox1Click(3);  // DDD
  lists.ListBox1Click(0);  // AAA
  lists.ListBox1Click(1);  // CCC
  EXPECT_EQ(lists.Right(), (TextList{"DDD 67", "AAA 67", "CCC 67"}));
  lists.ListBox2Click(1);  // AAA goes back to the end of the left list
  EXPECT_EQ(lists.Left(), (TextList{"BBB 67", "EEE 67", "AAA 67"}));
  // An index past the end moves nothing.
  lists.ListBox1Click(7);  // outside: nothing
  // Confirm appends whatever is left on the left, in its order, to the right list.
  lists.Confirm();
  EXPECT_TRUE(lists.Left().empty());
  EXPECT_EQ(lists.Right(), (TextList{"DDD 67", "CCC 67", "BBB 67", "EEE 67", "AAA 67"}));

  rig.log.lines.clear();
  // The selection follows BBB to its new index, 2, the order file is rewritten in the new order,
  // and a listing of the 5 definitions is logged.
  ASSERT_TRUE(rig.effects.Applied(rig.catalogue.ApplyOrder(lists.Right(), rig.effects.out)));
  EXPECT_EQ(rig.view.items, lists.Right());
  EXPECT_EQ(rig.view.itemIndex, 2);
  EXPECT_EQ(rig.catalogue.SelectedRecord()->id, "BBB");
  EXPECT_EQ(rig.ReadList("vnklodr.dat"), (TextList{"DDD", "CCC", "BBB", "EEE", "AAA"}));
  EXPECT_EQ(rig.log.lines.size(), 2 + 5 + 1u);

  // RestoreData puts the catalogue's names back in the left list and empties the right one.
  lists.RestoreData();
  EXPECT_EQ(lists.Left(), (TextList{"AAA 67", "BBB 67", "CCC 67", "DDD 67", "EEE 67"}));
  EXPECT_TRUE(lists.Right().empty());
}

TEST(ApplyOrder, SortByModelThenRomStartAndUnknownModelsLeftOut) {
  Rig rig;
  rig.WriteDefinition(Record("A400", "67", "400"));
  rig.WriteDefinition(Record("B000", "21", "0"));
  rig.WriteDefinition(Record("C000", "67", "0"));
  rig.WriteDefinition(Record("D100", "29C", "100"));
  rig.Start();

  OrderLists lists;
  lists.PutData(rig.catalogue.DisplayNames());
  lists.RestoreData();
  lists.ListBox1Click(0);
  // Sort orders by model, then by hex start address within a model. It clears the left list, and
  // the item clicked over before it is placed by the sort too.
  lists.Sort(rig.catalogue.romDataList());
  EXPECT_TRUE(lists.Left().empty());
  EXPECT_EQ(lists.Right(), (TextList{"B000 21", "D100 29C", "C000 67", "A400 67"}));
  // A start address that is not hexadecimal sorts as 0.
  DefinitionList records = rig.catalogue.romDataList();
  records.push_back(Def(Record("D000", "29C", "XYZ")));
  // "XYZ" sorts as 0, so D000 comes before D100 of the same model.
  lists.Sort(records);
  EXPECT_EQ(lists.Right(), (TextList{"B000 21", "D000 29C", "D100 29C", "C000 67", "A400 67"}));

  // Model 99 is left out of the sort, so after the restart the right list has one name fewer than
  // there are definitions. ApplyOrder refuses it and keeps the display names.
  rig.WriteDefinition(Record("ODD", "99"));
  Rig::Restart(rig);
  lists.Sort(rig.catalogue.romDataList());
  lists.Confirm();
  const TextList before = rig.catalogue.DisplayNames();
  EXPECT_FALSE(rig.effects.Applied(rig.catalogue.ApplyOrder(lists.Right(), rig.effects.out))) << "fewer names than definitions";
  EXPECT_EQ(rig.catalogue.DisplayNames(), before);
}

TEST(ReorderRecords, DefinitionsOfTheSameDisplayNameEachKeepTheirPlace) {
  // Two files may hold the same ROM name and model; neither is lost.
  const DefinitionList records = Defs({Record("AAA", "67", "0", "one"), Record("BBB", "67"), Record("AAA", "67", "0", "two")});
  // ReorderRecords gives the record indices in the new order. A name that occurs twice is matched
  // to its records in turn, so the first "AAA 67" is record 0 and the second is record 2.
  const auto ordered = ReorderRecords(records, {"AAA 67", "BBB 67", "AAA 67"});
  ASSERT_TRUE(ordered);
  EXPECT_EQ(*ordered, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(ReorderRecords(records, {"BBB 67", "AAA 67", "AAA 67"}), (std::vector<std::size_t>{1, 0, 2}));
  // Three AAA names where only two exist, or a list shorter than the records, give no order.
  EXPECT_EQ(ReorderRecords(records, {"AAA 67", "AAA 67", "AAA 67"}), std::nullopt);
  EXPECT_EQ(ReorderRecords(records, {"AAA 67", "BBB 67"}), std::nullopt);
}

}  // namespace
}  // namespace vantrel
