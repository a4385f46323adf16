// Loading the definition files of a folder, and the paths formed from
// stored idents.

#include "catalogue/catalogue_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "catalogue_fakes.h"

namespace vantrel {
namespace {

using catalogue_test::Def;
using catalogue_test::Lines;
using catalogue_test::Record;
using catalogue_test::Rig;
using catalogue_test::Box;
namespace fs = std::filesystem;

const std::string kGood = Record("1818-0229", "67", "0", "PCB A");

// Loads a folder mixing good definitions, damaged ones and files to ignore. The expected list
// follows file-name order, not record-name order: "../../evil" sits where ESCAPE-67.rdf sorts,
// between ELEVEN-21.rdf and FULL-67.rdf.
TEST(LoadRomsFile, LoadsGoodFilesByNameAndReportsTheBadOnes) {
  Rig rig;
  rig.WriteDefinition(Record("BBB", "29C"));
  rig.WriteDefinition(kGood);
  // Eleven fields ending in "~" is a short record: it loads completed with "0~0~0~", as the
  // expected list shows.
  rig.WriteList("ELEVEN-21.rdf", {"ELEVEN~21~0~400~0~0~0~0~230~0~note~"});
  // Twelve fields get only the two missing ones, "0~0~", so the -1 in field 12 stays.
  rig.WriteList("TWELVE-21.rdf", {"TWELVE~21~0~400~0~0~0~0~230~0~note~-1~"});
  // The flag field holds "yes", which is not a flag the reader accepts, so the file is logged.
  rig.WriteList("FLAGYES-67.rdf", {"FLAGYES~67~0~400~0~0~yes~0~230~0~~0~0~0~"});
  rig.WriteList("EMPTY-67.rdf", {});
  // Written as raw text rather than through EncodeBinaryList, so the binary list reader refuses it
  // and the file is logged.
  fixtures::WriteBytes(rig.folder.File("PLAIN-67.rdf"), "X~67~0~400~0~0~0~0~230~0~~0~0~0~\r\n");
  rig.WriteList("BADHEX-67.rdf", {"BADHEX~67~0x10~400~0~0~0~0~230~0~~0~0~0~"});
  rig.WriteList("WIDE-67.rdf", {"WIDE~67~0~400~FFF~0~0~0~230~0~~0~0~0~"});  // out of the dialog's range: loads
  // A record up to 4 KB loads; a longer one is a file error.
  const std::string noteOf4K(kMaxDefinitionRecordBytes - std::string("FULL~67~0~400~0~0~0~0~230~0~~0~0~0~").size(), 'n');
  // The padding makes this record exactly kMaxDefinitionRecordBytes long, so it is the largest
  // that loads; HUGE below adds one "n" and goes one byte over.
  rig.WriteList("FULL-67.rdf", {"FULL~67~0~400~0~0~0~0~230~0~" + noteOf4K + "~0~0~0~"});
  rig.WriteList("HUGE-67.rdf", {"HUGE~67~0~400~0~0~0~0~230~0~" + noteOf4K + "n~0~0~0~"});
  // Its record names a path outside the folder, yet it loads; it is only logged as a file whose
  // name differs from its definition's ident.
  rig.WriteList("ESCAPE-67.rdf", {"../../evil~67~0~400~0~0~0~0~230~0~~0~0~0~"});
  rig.WriteList("notes.rdf", {kGood});  // no file ident form: skipped silently
  // Four characters after the hyphen is not the ident form, so the file is skipped like
  // "notes.rdf".
  rig.WriteList("X-ABCD.rdf", {kGood});
  // The leading dot, the ".txt" extension and a folder named like a definition file are all
  // skipped without a log line.
  rig.WriteList(".HIDDEN-67.rdf", {kGood});
  rig.WriteList("OTHER-67.txt", {kGood});
  fs::create_directory(rig.folder.File("FOLDER-67.rdf"));

  // LoadRomsFile only collects log lines and messages in effects.out; nothing reaches the log
  // until Apply runs.
  rig.catalogue.LoadRomsFile(rig.effects.out);
  rig.effects.Apply();

  EXPECT_EQ(Lines(rig.catalogue.romDataList()), (TextList{
      kGood,
      Record("BBB", "29C"),
      "ELEVEN~21~0~400~0~0~0~0~230~0~note~0~0~0~",
      "../../evil~67~0~400~0~0~0~0~230~0~~0~0~0~",
      "FULL~67~0~400~0~0~0~0~230~0~" + noteOf4K + "~0~0~0~",
      "TWELVE~21~0~400~0~0~0~0~230~0~note~-1~0~0~",
      "WIDE~67~0~400~FFF~0~0~0~230~0~~0~0~0~",
  }));
  // The header comes first, then the unreadable files in name order, then each name mismatch on a
  // line of its own.
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{
      "ERROR: ROM data file(s) has errors", "BADHEX-67.rdf", "EMPTY-67.rdf", "FLAGYES-67.rdf", "HUGE-67.rdf",
      "PLAIN-67.rdf",
      "ESCAPE-67.rdf holds the definition ../../evil-67, not ESCAPE-67"}));
  EXPECT_TRUE(rig.messages.shown.empty());
  // A completed record stays completed in memory only.
  EXPECT_EQ(rig.ReadList("ELEVEN-21.rdf"), TextList{"ELEVEN~21~0~400~0~0~0~0~230~0~note~"});
  EXPECT_TRUE(rig.view.items.empty()) << "LoadRomsFile leaves the selector alone";
}

// A file whose name is not its record's ident still loads. DefinitionFiles keeps the real file
// names in the same order as romDataList, so kGood appears twice under two names.
TEST(LoadRomsFile, FileNamedOtherThanItsDefinitionLoadsAndIsNamed) {
  Rig rig;
  rig.WriteDefinition(kGood);
  rig.WriteList("1818-0229-97.rdf", {kGood});
  rig.WriteList("COPY-67.rdf", {"ELEVEN~21~0~400~0~0~0~0~230~0~note~"});
  // A record with too few fields and "x" in a hexadecimal field fails to read, so it is logged
  // under the error header and not loaded.
  rig.WriteList("BAD-67.rdf", {"BAD~67~x~"});
  rig.catalogue.LoadRomsFile(rig.effects.out);
  rig.effects.Apply();
  EXPECT_EQ(Lines(rig.catalogue.romDataList()), (TextList{kGood, kGood, "ELEVEN~21~0~400~0~0~0~0~230~0~note~0~0~0~"}));
  EXPECT_EQ(rig.catalogue.DefinitionFiles(), (TextList{"1818-0229-67.rdf", "1818-0229-97.rdf", "COPY-67.rdf"}));
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{
      "ERROR: ROM data file(s) has errors", "BAD-67.rdf",
      "1818-0229-97.rdf holds the definition 1818-0229-67, not 1818-0229-97",
      "COPY-67.rdf holds the definition ELEVEN-21, not COPY-67"}));
  EXPECT_TRUE(rig.messages.shown.empty());
}

// The CR LF inside the note splits the record, so the file is logged. A tab is no line break, so
// TAB loads with its tab kept.
TEST(LoadRomsFile, NoteWithALineBreakSplitsTheRecordAndIsReported) {
  // Written so by an earlier version of the program; the dialog refuses it now.
  Rig rig;
  rig.WriteList("SPLIT-67.rdf", {"SPLIT~67~0~400~0~0~0~0~230~0~PCB A\r\nrev B~0~0~0~"});
  rig.WriteList("TAB-67.rdf", {"TAB~67~0~400~0~0~0~0~230~0~PCB\tA~0~0~0~"});
  rig.catalogue.LoadRomsFile(rig.effects.out);
  rig.effects.Apply();
  EXPECT_EQ(Lines(rig.catalogue.romDataList()), TextList{"TAB~67~0~400~0~0~0~0~230~0~PCB\tA~0~0~0~"});
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{"ERROR: ROM data file(s) has errors", "SPLIT-67.rdf"}));
}

// Runs twice, once with an empty folder and once with a folder holding only a file that lacks the
// ident form. Both end with the one message, an empty list and no log lines.
TEST(LoadRomsFile, FolderWithoutDefinitionsSaysSo) {
  for (const bool withOtherFiles : {false, true}) {
    Rig rig;
    if (withOtherFiles) rig.WriteList("notes.rdf", {kGood});
    // Arms the scripted messages for one plain message box; otherwise the Rig's guard fails the
    // test on any box.
    rig.messages.Expect(Box::Message);
    rig.catalogue.LoadRomsFile(rig.effects.out);
    rig.effects.Apply();
    EXPECT_EQ(rig.messages.shown, std::vector<std::string>{"No ROM files found"});
    EXPECT_TRUE(rig.catalogue.romDataList().empty());
    EXPECT_TRUE(rig.log.lines.empty());
  }
}

// The second line of the file is neither read nor reported, and the definition comes from the
// first line alone.
TEST(LoadRomsFile, OnlyTheFirstLineCounts) {
  Rig rig;
  rig.WriteList("1818-0229-67.rdf", {kGood, "junk that is no record"});
  rig.catalogue.LoadRomsFile(rig.effects.out);
  rig.effects.Apply();
  EXPECT_EQ(Lines(rig.catalogue.romDataList()), TextList{kGood});
}

TEST(ReadDefinitionRecord, CompletesShortRecordsAndChecksTheirFields) {
  struct Case {
    std::string line;
    std::optional<std::string> record;
  };
  // A case whose record is nullopt must fail to read. The others give the completed line that
  // DefinitionLine writes back.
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
  for (const Case& c : cases) {
    const std::optional<DefinitionRecord> read = ReadDefinitionRecord({c.line});
    // Results are compared as written lines, so completion and field spelling are checked
    // together.
    EXPECT_EQ(read ? std::optional(DefinitionLine(*read)) : std::nullopt, c.record) << c.line;
  }
  // An empty line list has no first line to read, so the result is nullopt.
  EXPECT_EQ(ReadDefinitionRecord({}), std::nullopt);
}

// Each line of at least fourteen fields must come back exactly as it was, whatever spelling or
// trailing text it holds.
TEST(DefinitionLine, GivesBackEveryLineOfFourteenFieldsOrMoreAsItWas) {
  for (const std::string line : {
           "A~67~0~400~0~0~0~0~230~0~n~0~0~0~",
           "A~67~0x10~ 4~~G~~yes~$3~~n~~~~",         // hexadecimal texts that do not read, empty flags
           "A~67~0400~3ff~00~a~True~false~0230~1~n~00~+5~-0~",  // numbers and flags not as the dialog writes them
           "A~67~0~400~0~0~0~0~230~0~n~0~0~0~tail",   // text after the last "~"
           "A~67~0~400~0~0~0~0~230~0~n~0~0~0~15~16~", // later fields
           "~~~~~~~~~~~~~~",
           "A~99X~0~400~0~0~0~0~230~0~ PCB\t\xE9\xFF \"q\" \\~0~0~0~",
       }) {
    EXPECT_EQ(DefinitionLine(DefinitionOfLine(line)), line) << line;
  }
  // One line with odd spellings, read through Value: "0400" gives 0x400 while Text keeps "0400";
  // "x" and an empty field give 0.
  const DefinitionRecord odd = DefinitionOfLine("A~67~0400~3ff~x~~True~false~0230~1~n~00~+5~-0~tail");
  EXPECT_EQ(odd.romStart.Text(), "0400");
  EXPECT_EQ(odd.romStart.Value(), 0x400);
  EXPECT_EQ(odd.romSize.Value(), 0x3FF);
  EXPECT_EQ(odd.ramStart.Value(), 0) << "no hexadecimal number";
  EXPECT_EQ(odd.ramSize.Value(), 0);
  EXPECT_TRUE(odd.ifGoto.Value());
  EXPECT_FALSE(odd.initBS.Value());
  EXPECT_FALSE(odd.bsToggle.Value());
  EXPECT_TRUE(odd.reset1014.Value());
  EXPECT_FALSE(odd.rom0.Value());
  EXPECT_EQ(odd.rest, "tail");
  // Fewer fields: a field that no "~" ends is empty, as GTW finds it.
  EXPECT_EQ(DefinitionLine(DefinitionOfLine("A~67~0~x")), "A~67~0~~~~~~~~~~~~");
}

// Saving an unchanged definition keeps the file's bytes when its record already had all fourteen
// fields; a short record is written back completed.
TEST(ModifySelected, OddDefinitionSavedUnchangedKeepsItsFileByteForByte) {
  struct Case {
    const char* fileName;
    std::string line;
    std::string saved;  // the line written back
  };
  const std::vector<Case> cases = {
      {"ODD1-67.rdf", "ODD1~67~0400~3ff~00~a~True~false~0230~1~n~00~+5~-0~", ""},
      {"ODD2-67.rdf", "ODD2~67~100000400~400~0~0~0~0~230~0~n~0~0~0~", ""},  // a ninth digit that adds nothing
      {"ODD3-67.rdf", "ODD3~67~0~400~0~0~0~0~230~0~n~0~0~0~tail", ""},
      {"ODD4-67.rdf", "ODD4~67~0~400~0~0~0~0~230~0~n~0~0~0~15~16~", ""},
      {"ODD5-99X.rdf", "ODD5~99X~0~400~0~0~0~0~230~0~ PCB\t\xE9\xFF \"q\" ~0~0~0~", ""},
      {"ODD6-67.rdf", "ODD6~67~0~400~0~0~0~0~230~0~~0~0~0~", ""},  // an empty note
      // A short record is saved completed, as it is held.
      {"ODD7-21.rdf", "ODD7~21~0~400~0~0~0~0~230~0~note~", "ODD7~21~0~400~0~0~0~0~230~0~note~0~0~0~"},
      {"ODD8-21.rdf", "ODD8~21~0~400~0~0~0~0~230~0~n~0~0~0", "ODD8~21~0~400~0~0~0~0~230~0~n~0~0~00~"},
  };
  Rig rig;
  for (const Case& c : cases) rig.WriteList(c.fileName, {c.line});
  // Start loads the files and the sort order, then applies the effects, as the program's start-up
  // does.
  rig.Start();
  ASSERT_EQ(rig.catalogue.romDataList().size(), cases.size());
  // Every case must load cleanly, or the selection loop below would pick the wrong files.
  ASSERT_TRUE(rig.log.lines.empty()) << rig.log.lines.front();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The file's position in DefinitionFiles is its index in the selector, since that list follows
    // romDataList.
    const auto index = static_cast<std::size_t>(
        std::find(rig.catalogue.DefinitionFiles().begin(), rig.catalogue.DefinitionFiles().end(), cases[i].fileName) -
        rig.catalogue.DefinitionFiles().begin());
    ASSERT_LT(index, cases.size());
    rig.catalogue.romCBClick(static_cast<int>(index));
    // Takes a copy of the selected record so the save gets the same values back.
    const DefinitionRecord unchanged = *rig.catalogue.SelectedRecord();
    const std::string before = fixtures::ReadBytes(rig.folder.File(cases[i].fileName));
    ASSERT_TRUE(rig.effects.Applied(rig.catalogue.ModifySelected(unchanged, rig.effects.out))) << cases[i].line;
    // An empty "saved" means the file's bytes must not change at all.
    if (cases[i].saved.empty()) {
      EXPECT_EQ(fixtures::ReadBytes(rig.folder.File(cases[i].fileName)), before) << cases[i].line;
    } else {
      EXPECT_EQ(rig.ReadList(cases[i].fileName), TextList{cases[i].saved});
    }
  }
}

TEST(IsSafeFileIdent, RefusesIdentsThatLeaveTheFolder) {
  // The empty ident, "." and "..", and any ident holding a slash or backslash, could point outside
  // the program folder.
  for (const char* ident : {"", ".", "..", "../x-67", "a/b-67", "..\\x-67", "/etc/passwd-67"}) {
    EXPECT_FALSE(IsSafeFileIdent(ident)) << ident;
  }
  // The length is given so the NUL stays inside the string; without it the ident would end at "A".
  EXPECT_FALSE(IsSafeFileIdent(std::string("A\0B-67", 6)));
  // "...-67" is one plain name, not a parent folder, so it is accepted, and so are spaces and
  // dots.
  for (const char* ident : {"1818-0229-67", "...-67", "A B-67", "-", "x.y-21"}) EXPECT_TRUE(IsSafeFileIdent(ident)) << ident;
}

// Any two or three characters may follow the last hyphen, letters included, and the part before it
// may be empty, as "-67" shows.
TEST(HasFileIdentForm, HyphenBeforeTheLastTwoOrThreeCharacters) {
  for (const char* name : {"X-67", "X-29C", "-67", "1818-0229-67", "A-BC"}) EXPECT_TRUE(HasFileIdentForm(name)) << name;
  for (const char* name : {"notes", "X-6", "X-ABCD", "X67", "", "-6"}) EXPECT_FALSE(HasFileIdentForm(name)) << name;
}

// A missing folder still clears the list, so "stale" does not survive.
TEST(GetDirectoryFiles, MissingFolderGivesNothing) {
  TextList names{"stale"};
  GetDirectoryFiles("/nonexistent-vantrel-folder/", names);
  EXPECT_TRUE(names.empty());
}

// "../victim" would resolve from outside/prog/ to outside/victim-67.rdf. Writing the definition
// and forming its two paths are all refused, the victim keeps "keep" and the program folder stays
// empty.
TEST(CatalogueFiles, UnsafeIdentsTouchNothingOutsideTheFolder) {
  Rig rig;
  const fs::path outside = rig.folder.Path() / "outside";
  fs::create_directory(outside);
  const std::string program = (outside / "prog" / "").string();
  fs::create_directory(outside / "prog");
  const DefinitionRecord escape = Def("../victim~67~0~400~0~0~0~0~230~-1~~0~0~0~");
  fixtures::WriteBytes((outside / "victim-67.rdf").string(), "keep");

  EXPECT_FALSE(WriteDefinitionFile(program, escape));
  EXPECT_EQ(DefinitionFilePath(program, escape), std::nullopt);
  EXPECT_EQ(ComparisonFilePath(program, escape), std::nullopt);
  EXPECT_EQ(fixtures::ReadBytes((outside / "victim-67.rdf").string()), "keep");
  EXPECT_TRUE(fs::is_empty(outside / "prog"));
}

}  // namespace
}  // namespace vantrel
