// The selected definition's read parameters and status bar texts.

#include "catalogue/rom_selection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue_fakes.h"

namespace vantrel {
namespace {

using catalogue_test::Def;
using catalogue_test::Record;
using catalogue_test::Rig;

// Numeric fields read as hex: "1000" gives 0x1000, "10" gives 16 and "230" gives 560. The file
// ident joins the two names with '-', the display name with a space, and here iBScodeIn is 560 ×
// 64.
TEST(ChipOf, TakesFieldsOneToNineAndTheNames) {
  const SelectedChip params = ChipOf(Def("1LF2~29C~1000~0400~30~10~-1~True~230~-1~n~0~0~0~"));
  EXPECT_EQ(params.sRomName, "1LF2");
  EXPECT_EQ(params.sCalcModel, "29C");
  EXPECT_EQ(params.sFileIdent, "1LF2-29C");
  EXPECT_EQ(params.sDisplayName, "1LF2 29C");
  EXPECT_TRUE(params.bMinus12V);
  EXPECT_EQ(params.iRomStart, 0x1000);
  EXPECT_EQ(params.iRomSize, 0x400);
  EXPECT_EQ(params.iRamStart, 0x30);
  EXPECT_EQ(params.iRamSize, 16);
  EXPECT_TRUE(params.bIfGotoModel);
  EXPECT_TRUE(params.bBSinit);
  EXPECT_EQ(params.iBScodeOut, 560);
  EXPECT_EQ(params.iBScodeIn, 35840);
}

TEST(ChipOf, TextsThatDoNotReadGiveZeroOrFalse) {
  // Each unreadable field, such as " 10" with its leading space, "xyz", "G", "maybe" or an empty
  // one, leaves zero or false. The whole struct then equals one with only the four names set.
  const SelectedChip params = ChipOf(Def("X~67~ 10~xyz~~G~maybe~~~0~~0~0~0~"));
  EXPECT_EQ(params, (SelectedChip{.sRomName = "X", .sCalcModel = "67", .sFileIdent = "X-67", .sDisplayName = "X 67"}));
}

TEST(StatusPanelTexts, ShowTheFieldsAsStored) {
  // The texts are the stored field strings, not reparsed, so "0400" and "0230" keep their leading
  // zeros. Only the second argument decides File=Y or File=N in panel 7.
  const auto texts = StatusPanelTexts(Def("X~67~0400~0400~00~0~0~-1~0230~0~PCB A~0~0~0~"), true);
  EXPECT_EQ(texts, (std::array<std::string, 9>{"0400", "0400", "00", "0", "Gto=N", "BS Ini=Y", "BS=0230", "File=Y",
                                                "PCB A"}));
  EXPECT_EQ(StatusPanelTexts(Def("X~67~0~0~0~0~0~0~230~0~~0~0~0~"), false)[7], "File=N");
}

TEST(doRomParams, AppliesTheSelectionAndLooksForItsComparisonFile) {
  Rig rig;
  // The first record has ROM start "0" and a note, and the second has "400" and an .hfl file named
  // by its ident. Switching between them flips both iRomStart and panel 7.
  rig.WriteDefinition(Record("1818-0229", "67", "0", "PCB A"));
  rig.WriteDefinition(Record("1818-0300", "67", "400"));
  fixtures::WriteBytes(rig.folder.File("1818-0300-67.hfl"), "");
  rig.Start();

  rig.catalogue.romCBClick(1);
  EXPECT_EQ(rig.catalogue.Params().iRomStart, 0x400);
  EXPECT_EQ(rig.view.panels[7], "File=Y");
  EXPECT_EQ(rig.view.itemIndex, 1);
  // One click gives exactly one button update.
  EXPECT_EQ(rig.view.buttonUpdates, 1);
  ASSERT_NE(rig.catalogue.SelectedRecord(), nullptr);
  EXPECT_EQ(rig.catalogue.SelectedRecord()->volts.Text(), "-1");
  EXPECT_EQ(rig.catalogue.SelectedFileIdent(), "1818-0300-67");

  rig.catalogue.romCBClick(0);
  EXPECT_EQ(rig.catalogue.Params().iRomStart, 0);
  EXPECT_EQ(rig.view.panels[7], "File=N");
  EXPECT_EQ(rig.view.panels[8], "PCB A");
}

TEST(doRomParams, WithoutASelectionChangesNothingButTheNote) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67", "400"));
  rig.Start();
  rig.catalogue.romCBClick(0);
  const SelectedChip before = rig.catalogue.Params();
  auto panels = rig.view.panels;
  // The expected panels are the earlier ones with only the note panel replaced.
  panels[kNotePanel] = "Pick a chip in the list";  // what to do instead of the note

  for (const int index : {-1, 5}) {
    rig.catalogue.SetItemIndex(index);
    rig.catalogue.doRomParams();
    // With one record loaded, index 5 is past the end and is treated like -1.
    EXPECT_EQ(rig.catalogue.ItemIndex(), -1) << "an index past the list selects nothing";
    EXPECT_EQ(rig.catalogue.SelectedRecord(), nullptr);
    EXPECT_EQ(rig.catalogue.SelectedFileIdent(), "");
    EXPECT_EQ(rig.catalogue.Params(), before);
    EXPECT_EQ(rig.view.panels, panels);
  }
}

TEST(doRomParams, AnEmptyCatalogueSelectsNothingAndSaysNothing) {
  Rig rig;
  rig.catalogue.doRomParams();  // nothing loaded
  // With nothing loaded the note stays empty instead of showing the prompt.
  EXPECT_EQ(rig.view.panels[kNotePanel], "");
}

TEST(doRomParams, UnsafeIdentHasNoComparisonFile) {
  Rig rig;
  // Without the guard, "prog/../x-67.hfl" would find the file beside it.
  std::filesystem::create_directory(rig.folder.File("prog"));
  fixtures::WriteBytes(rig.folder.File("x-67.hfl"), "");
  // The definition's own name field carries the path, so its ident, and the .hfl name built from
  // it, contains "/../".
  rig.WriteList("ESCAPE-67.rdf", {"prog/../x~67~0~400~0~0~0~0~230~0~~0~0~0~"});
  rig.Start();
  rig.catalogue.romCBClick(0);
  EXPECT_EQ(rig.view.panels[7], "File=N");
}

}  // namespace
}  // namespace vantrel
