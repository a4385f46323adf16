// Loading the definition files of a folder, and the paths formed from
// stored idents.

#include "catalogue/catalogue_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue_fakes.h"

namespace vantrel {
namespace {

using catalogue_test::Record;
using catalogue_test::Rig;
using catalogue_test::Box;
namespace fs = std::filesystem;

const std::string kGood = Record("1818-0229", "67", "0", "PCB A");

TEST(LoadRomsFile, LoadsGoodFilesByNameAndReportsTheBadOnes) {
  Rig rig;
  rig.WriteDefinition(Record("BBB", "29C"));
  rig.WriteDefinition(kGood);
  rig.WriteList("ELEVEN-21.rdf", {"ELEVEN~21~0~400~0~0~0~0~230~0~note~"});
  rig.WriteList("TWELVE-21.rdf", {"TWELVE~21~0~400~0~0~0~0~230~0~note~-1~"});
  rig.WriteList("FLAGYES-67.rdf", {"FLAGYES~67~0~400~0~0~yes~0~230~0~~0~0~0~"});
  rig.WriteList("EMPTY-67.rdf", {});
  fixtures::WriteBytes(rig.folder.File("PLAIN-67.rdf"), "X~67~0~400~0~0~0~0~230~0~~0~0~0~\r\n");
  rig.WriteList("BADHEX-67.rdf", {"BADHEX~67~0x10~400~0~0~0~0~230~0~~0~0~0~"});
  rig.WriteList("WIDE-67.rdf", {"WIDE~67~0~400~FFF~0~0~0~230~0~~0~0~0~"});  // out of the dialog's range: loads
  rig.WriteList("ESCAPE-67.rdf", {"../../evil~67~0~400~0~0~0~0~230~0~~0~0~0~"});
  rig.WriteList("notes.rdf", {kGood});  // no file ident form: skipped silently
  rig.WriteList("X-ABCD.rdf", {kGood});
  rig.WriteList(".HIDDEN-67.rdf", {kGood});
  rig.WriteList("OTHER-67.txt", {kGood});
  fs::create_directory(rig.folder.File("FOLDER-67.rdf"));

  rig.catalogue.LoadRomsFile();

  EXPECT_EQ(rig.catalogue.romDataList(), (TextList{
      kGood,
      Record("BBB", "29C"),
      "ELEVEN~21~0~400~0~0~0~0~230~0~note~0~0~0~",
      "../../evil~67~0~400~0~0~0~0~230~0~~0~0~0~",
      "TWELVE~21~0~400~0~0~0~0~230~0~note~-1~0~0~",
      "WIDE~67~0~400~FFF~0~0~0~230~0~~0~0~0~",
  }));
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{
      "ERROR: ROM data file(s) has errors", "BADHEX-67.rdf", "EMPTY-67.rdf", "FLAGYES-67.rdf", "PLAIN-67.rdf",
      "ESCAPE-67.rdf holds the definition ../../evil-67, not ESCAPE-67"}));
  EXPECT_TRUE(rig.messages.shown.empty());
  // A completed record stays completed in memory only.
  EXPECT_EQ(rig.ReadList("ELEVEN-21.rdf"), TextList{"ELEVEN~21~0~400~0~0~0~0~230~0~note~"});
  EXPECT_TRUE(rig.view.items.empty()) << "LoadRomsFile leaves the selector alone";
}

TEST(LoadRomsFile, FileNamedOtherThanItsDefinitionLoadsAndIsNamed) {
  Rig rig;
  rig.WriteDefinition(kGood);
  rig.WriteList("1818-0229-97.rdf", {kGood});
  rig.WriteList("COPY-67.rdf", {"ELEVEN~21~0~400~0~0~0~0~230~0~note~"});
  rig.WriteList("BAD-67.rdf", {"BAD~67~x~"});
  rig.catalogue.LoadRomsFile();
  EXPECT_EQ(rig.catalogue.romDataList(), (TextList{kGood, kGood, "ELEVEN~21~0~400~0~0~0~0~230~0~note~0~0~0~"}));
  EXPECT_EQ(rig.catalogue.DefinitionFiles(), (TextList{"1818-0229-67.rdf", "1818-0229-97.rdf", "COPY-67.rdf"}));
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{
      "ERROR: ROM data file(s) has errors", "BAD-67.rdf",
      "1818-0229-97.rdf holds the definition 1818-0229-67, not 1818-0229-97",
      "COPY-67.rdf holds the definition ELEVEN-21, not COPY-67"}));
  EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(LoadRomsFile, NoteWithALineBreakSplitsTheRecordAndIsReported) {
  // Written so by an earlier version of the program; the dialog refuses it now.
  Rig rig;
  rig.WriteList("SPLIT-67.rdf", {"SPLIT~67~0~400~0~0~0~0~230~0~PCB A\r\nrev B~0~0~0~"});
  rig.WriteList("TAB-67.rdf", {"TAB~67~0~400~0~0~0~0~230~0~PCB\tA~0~0~0~"});
  rig.catalogue.LoadRomsFile();
  EXPECT_EQ(rig.catalogue.romDataList(), TextList{"TAB~67~0~400~0~0~0~0~230~0~PCB\tA~0~0~0~"});
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{"ERROR: ROM data file(s) has errors", "SPLIT-67.rdf"}));
}

TEST(LoadRomsFile, FolderWithoutDefinitionsSaysSo) {
  for (const bool withOtherFiles : {false, true}) {
    Rig rig;
    if (withOtherFiles) rig.WriteList("notes.rdf", {kGood});
    rig.messages.Expect(Box::Message);
    rig.catalogue.LoadRomsFile();
    EXPECT_EQ(rig.messages.shown, std::vector<std::string>{"No ROM files found"});
    EXPECT_TRUE(rig.catalogue.romDataList().empty());
    EXPECT_TRUE(rig.log.lines.empty());
  }
}

TEST(LoadRomsFile, OnlyTheFirstLineCounts) {
  Rig rig;
  rig.WriteList("1818-0229-67.rdf", {kGood, "junk that is no record"});
  rig.catalogue.LoadRomsFile();
  EXPECT_EQ(rig.catalogue.romDataList(), TextList{kGood});
}

TEST(ReadDefinitionRecord, CompletesShortRecordsAndChecksTheirFields) {
  struct Case {
    std::string line;
    std::optional<std::string> record;
  };
  const std::vector<Case> cases = {
      {"A~67~0~400~0~0~0~0~230~0~n~", "A~67~0~400~0~0~0~0~230~0~n~0~0~0~"},
      {"A~67~0~400~0~0~True~false~230~1~n~-1~0~7~", "A~67~0~400~0~0~True~false~230~1~n~-1~0~7~"},
      {"A~67~0~400~0~0~0~0~~0~n~0~0~0~", std::nullopt},  // an empty hexadecimal field
      {"A~67~0~400~0~0~0~0~80000000~0~n~0~0~0~", std::nullopt},  // reads negative
      {"A~67~0~400~0~0~0~0~230~~n~0~0~0~", std::nullopt},  // an empty flag
      // no "~" after field 13: it counts as missing, and the "0~" appended to it makes it "00"
      {"A~67~0~400~0~0~0~0~230~0~n~0~0~0", "A~67~0~400~0~0~0~0~230~0~n~0~0~00~"},
      {"A~67~0~400~0~0~0~0~230~0~n~~0~0~", std::nullopt},  // an empty field 11 gets "0~" at the end; still invalid
      {"not a record", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDefinitionRecord({c.line}), c.record) << c.line;
  EXPECT_EQ(ReadDefinitionRecord({}), std::nullopt);
}

TEST(IsSafeFileIdent, RefusesIdentsThatLeaveTheFolder) {
  for (const char* ident : {"", ".", "..", "../x-67", "a/b-67", "..\\x-67", "/etc/passwd-67"}) {
    EXPECT_FALSE(IsSafeFileIdent(ident)) << ident;
  }
  EXPECT_FALSE(IsSafeFileIdent(std::string("A\0B-67", 6)));
  for (const char* ident : {"1818-0229-67", "...-67", "A B-67", "-", "x.y-21"}) EXPECT_TRUE(IsSafeFileIdent(ident)) << ident;
}

TEST(HasFileIdentForm, HyphenBeforeTheLastTwoOrThreeCharacters) {
  for (const char* name : {"X-67", "X-29C", "-67", "1818-0229-67", "A-BC"}) EXPECT_TRUE(HasFileIdentForm(name)) << name;
  for (const char* name : {"notes", "X-6", "X-ABCD", "X67", "", "-6"}) EXPECT_FALSE(HasFileIdentForm(name)) << name;
}

TEST(GetDirectoryFiles, MissingFolderGivesNothing) {
  TextList names{"stale"};
  GetDirectoryFiles("/nonexistent-vantrel-folder/", names);
  EXPECT_TRUE(names.empty());
}

TEST(CatalogueFiles, UnsafeIdentsTouchNothingOutsideTheFolder) {
  Rig rig;
  const fs::path outside = rig.folder.Path() / "outside";
  fs::create_directory(outside);
  const std::string program = (outside / "prog" / "").string();
  fs::create_directory(outside / "prog");
  const std::string escape = "../victim~67~0~400~0~0~0~0~230~-1~~0~0~0~";
  fixtures::WriteBytes((outside / "victim-67.rdf").string(), "keep");

  EXPECT_FALSE(WriteDefinitionFile(program, escape));
  EXPECT_EQ(DefinitionFilePath(program, escape), std::nullopt);
  EXPECT_EQ(ComparisonFilePath(program, escape), std::nullopt);
  EXPECT_EQ(fixtures::ReadBytes((outside / "victim-67.rdf").string()), "keep");
  EXPECT_TRUE(fs::is_empty(outside / "prog"));
}

}  // namespace
}  // namespace vantrel
