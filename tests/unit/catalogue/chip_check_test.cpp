// The checks of the "ROM Chip Edit" dialog, step by step, with the texts
// they rewrite, and the mapping between record and controls.

#include "catalogue/chip_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "catalogue_fakes.h"

namespace vantrel {
namespace {

using catalogue_test::Def;
using catalogue_test::Defs;
using catalogue_test::Record;

// A definition that passes every check.
ChipFields Valid() {
  // NewChipFields leaves the ROM name, model, ROM start and RAM start empty, as its record line in
  // the mapping test shows. Filling these four gives fields that pass every step, while the sizes,
  // bank switch and flags keep their new values.
  ChipFields f = NewChipFields();
  f.romName = "1818-0229";
  f.model = "67";
  f.romStart = "0";
  f.ramStart = "0";
  return f;
}

struct StepCase {
  const char* what;
  std::function<void(ChipFields&)> change;
  int step;  // 0: passes
  ChipControl focus;
};

// The catalogue holds 1818-0229 only under model 21, so the valid fields (model 67) do not collide
// with it. DUP is under both 21 and 67, so it fails the duplicate step. Each case starts again
// from Valid(), so no change carries into the next.
TEST(CheckData, StepByStep) {
  const DefinitionList catalogue = Defs({Record("1818-0229", "21"), Record("DUP", "21"), Record("DUP", "67")});
  // The texts are indexed by step, with the empty text at 0 for a pass. Steps 1 and 2 share a
  // text, so only the step number tells them apart: below, names of a wrong shape such as AB or
  // AB-12 stop at 1, and names with an underscore, lower case or a line break stop at 2.
  const char* const messages[] = {"",
                                  "ERROR: Invalid ROM Name",
                                  "ERROR: Invalid ROM Name",
                                  "ERROR: No calculator model selected",
                                  "ERROR: ROM Name exists for this calculator model",
                                  "ERROR: Invalid ROM start address",
                                  "ERROR: Invalid ROM word size",
                                  "ERROR: Invalid RAM start address",
                                  "ERROR: Invalid RAM word size",
                                  "ERROR: ROM 0 with RAM is not allowed",
                                  "ERROR: Missing Bank Switch instruction",
                                  "ERROR: Invalid Bank Switch instruction",
                                  kNoteTildeMessage,
                                  kNoteControlMessage};
  using C = ChipControl;
  // ROM start passes at 1FFFF and fails at 20000, RAM start passes at 3F and fails at 40, RAM size
  // 11 fails where the valid 10 passes, and bank switch passes at 3FF and fails at 400. A 0x
  // prefix, a blank or a control character makes a hexadecimal text fail. An empty bank switch
  // fails at step 10 when switching at start is set, and at 11 otherwise. A note fails on ~, on
  // control bytes, on DEL and on byte 85, while other Latin-1 bytes pass.
  const std::vector<StepCase> cases = {
      {"valid", [](ChipFields&) {}, 0, C::None},
      {"new and untouched", [](ChipFields& f) { f = NewChipFields(); }, 1, C::romnamEdit},
      {"ABC", [](ChipFields& f) { f.romName = "ABC"; }, 0, C::None},
      {"AB", [](ChipFields& f) { f.romName = "AB"; }, 1, C::romnamEdit},
      {"AB-12", [](ChipFields& f) { f.romName = "AB-12"; }, 1, C::romnamEdit},
      {"X-YZ", [](ChipFields& f) { f.romName = "X-YZ"; }, 1, C::romnamEdit},
      {"A_B1", [](ChipFields& f) { f.romName = "A_B1"; }, 2, C::romnamEdit},
      {"lower case", [](ChipFields& f) { f.romName = "abc"; }, 2, C::romnamEdit},
      {"no model", [](ChipFields& f) { f.model.clear(); }, 3, C::calModCB},
      {"same name, other model", [](ChipFields& f) { f.romName = "1818-0229"; }, 0, C::None},
      {"name of two models, the second", [](ChipFields& f) { f.romName = "DUP"; }, 4, C::romnamEdit},
      {"name and model, then empty start", [](ChipFields& f) { f.romName = "NEW"; f.romStart.clear(); }, 5, C::romStrtEdit},
      {"ROM start 1FFFF", [](ChipFields& f) { f.romStart = "1FFFF"; }, 0, C::None},
      {"ROM start 20000", [](ChipFields& f) { f.romStart = "20000"; }, 5, C::romStrtEdit},
      {"ROM start 0x10", [](ChipFields& f) { f.romStart = "0x10"; }, 5, C::romStrtEdit},
      {"ROM start blank 10", [](ChipFields& f) { f.romStart = " 10"; }, 5, C::romStrtEdit},
      {"ROM size empty", [](ChipFields& f) { f.romSize.clear(); }, 6, C::romSizeEdit},
      {"ROM size 80000000", [](ChipFields& f) { f.romSize = "80000000"; }, 6, C::romSizeEdit},
      {"RAM start 3F", [](ChipFields& f) { f.ramStart = "3F"; }, 0, C::None},
      {"RAM start 40", [](ChipFields& f) { f.ramStart = "40"; }, 7, C::ramStrtEdit},
      {"RAM size 11", [](ChipFields& f) { f.ramSize = "11"; }, 8, C::ramSizeEdit},
      {"ROM 0 without RAM", [](ChipFields& f) { f.ramSize = "0"; f.rom0 = true; }, 0, C::None},
      {"ROM 0 with RAM", [](ChipFields& f) { f.ramSize = "1"; f.rom0 = true; }, 9, C::rom0CB},
      {"bank switch required, none", [](ChipFields& f) { f.initBS = true; f.bsInstr.clear(); }, 10, C::bsInstrEdit},
      {"bank switch not required, none", [](ChipFields& f) { f.bsInstr.clear(); }, 11, C::bsInstrEdit},
      {"bank switch 3FF", [](ChipFields& f) { f.bsInstr = "3FF"; }, 0, C::None},
      {"bank switch 400", [](ChipFields& f) { f.bsInstr = "400"; }, 11, C::bsInstrEdit},
      {"note with ~", [](ChipFields& f) { f.note = "A~B"; }, 12, C::noteEdit},
      {"note with other signs", [](ChipFields& f) { f.note = "PCB #3, 1977 (HP)"; }, 0, C::None},
      // A line break would split the record when the file is read back.
      {"note with a line feed", [](ChipFields& f) { f.note = "PCB A\nrev B"; }, 13, C::noteEdit},
      {"note with a CR LF", [](ChipFields& f) { f.note = "PCB A\r\n"; }, 13, C::noteEdit},
      {"note with a tab", [](ChipFields& f) { f.note = "\tA"; }, 13, C::noteEdit},
      {"note with a NUL", [](ChipFields& f) { f.note = std::string("A\0B", 3); }, 13, C::noteEdit},
      {"note with DEL", [](ChipFields& f) { f.note = "A\x7F"; }, 13, C::noteEdit},
      {"note with a Latin-1 next line", [](ChipFields& f) { f.note = "A\x85"; }, 13, C::noteEdit},
      {"note with Latin-1 letters", [](ChipFields& f) { f.note = "R\xE9v. \xA0\xFF"; }, 0, C::None},
      {"name with a line break", [](ChipFields& f) { f.romName = "ABC\n"; }, 2, C::romnamEdit},
      {"ROM start with a line break", [](ChipFields& f) { f.romStart = "10\r"; }, 5, C::romStrtEdit},
      {"bank switch with a tab", [](ChipFields& f) { f.bsInstr = "\t230"; }, 11, C::bsInstrEdit},
  };
  for (const StepCase& c : cases) {
    ChipFields fields = Valid();
    c.change(fields);
    // -1 names no record as the one being edited, so the duplicate step compares with every
    // record. The fields are a local copy because CheckData may rewrite their texts.
    const ChipCheck check = CheckData(fields, catalogue, -1);
    EXPECT_EQ(check.step, c.step) << c.what;
    EXPECT_EQ(check.message, messages[c.step]) << c.what;
    EXPECT_EQ(check.focus, c.focus) << c.what;
  }
}

// Each hexadecimal text whose step passes comes back in upper case without leading zeros, so 0010
// becomes 10 and 00 becomes 0. The failing text and any text after it keep what was typed.
TEST(CheckData, RewritesPassingHexadecimalTextsEvenWhenALaterStepFails) {
  ChipFields fields = Valid();
  fields.romStart = "0010";
  fields.romSize = "0400";
  fields.ramStart = "00";
  fields.ramSize = "0011";  // fails
  fields.bsInstr = "0230";
  // The empty catalogue keeps the duplicate step from failing, so only the RAM size 0011, which is
  // hexadecimal 11, stops the run at step 8.
  EXPECT_EQ(CheckData(fields, {}, -1).step, 8);
  EXPECT_EQ(fields.romStart, "10");
  EXPECT_EQ(fields.romSize, "400");
  EXPECT_EQ(fields.ramStart, "0");
  EXPECT_EQ(fields.ramSize, "0011") << "a failing text stays as typed";
  EXPECT_EQ(fields.bsInstr, "0230") << "not reached";

  // a is below the 11 that failed, so this run reaches the bank switch and passes, rewriting a to
  // A and 0ff to FF.
  fields.ramSize = "a";
  fields.bsInstr = "0ff";
  EXPECT_TRUE(CheckData(fields, {}, -1).Passed());
  EXPECT_EQ(fields.ramSize, "A");
  EXPECT_EQ(fields.bsInstr, "FF");
}

// The last argument is the index of the record being edited, and the duplicate step skips it.
// Editing record 0 (AAA, 67) passes, and moving it to model 21 collides with record 1. Checked as
// record 1, that same name and model meets only itself.
TEST(CheckData, ModifyingSkipsItselfButNotOthers) {
  const DefinitionList catalogue = Defs({Record("AAA", "67"), Record("AAA", "21")});
  ChipFields fields = ChipFieldsFromRecord(catalogue[0]);
  EXPECT_TRUE(CheckData(fields, catalogue, 0).Passed());
  fields.model = "21";
  EXPECT_EQ(CheckData(fields, catalogue, 0).step, 4);
  EXPECT_EQ(CheckData(fields, catalogue, 1).step, 0);
}

// A text loaded longer than its edit takes is kept while unedited; edited,
// it must fit, and the message names the edit and its length.
TEST(CheckEditLengths, ALongerLoadedTextIsKeptUntilEdited) {
  // The loaded fields hold a 30-character note and a 14-character ROM start, longer than the 20
  // and 10 characters their edits take. CheckEditLengths compares each text with the loaded one.
  ChipFields loaded = Valid();
  loaded.note = std::string(30, 'n');
  loaded.romStart = "00000000000400";
  struct Case {
    const char* what;
    std::function<void(ChipFields&)> change;
    const char* message;  // empty: passes
    ChipControl focus;
  };
  // Only a text that differs from the loaded one must fit. A grown note or a changed long start
  // fails, the note cut to 20 passes, and a 12-character name fails.
  const Case cases[] = {
      {"nothing changed", [](ChipFields&) {}, "", ChipControl::None},
      {"the note edited, still long", [](ChipFields& f) { f.note += 'x'; },
       "ERROR: PCB Code / Note takes at most 20 characters", ChipControl::noteEdit},
      {"the note cut to its edit", [](ChipFields& f) { f.note.resize(20); }, "", ChipControl::None},
      {"the start edited, still long", [](ChipFields& f) { f.romStart = "00000000000401"; },
       "ERROR: ROM Start Address takes at most 10 characters", ChipControl::romStrtEdit},
      {"a name typed too long", [](ChipFields& f) { f.romName = "1818-0229-01"; },
       "ERROR: ROM Name takes at most 10 characters", ChipControl::romnamEdit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChipFields fields = loaded;
    c.change(fields);
    const ChipCheck check = CheckEditLengths(fields, loaded);
    EXPECT_EQ(check.message, c.message);
    // A length failure reports kLengthStep rather than one of CheckData's step numbers, and a pass
    // reports 0.
    EXPECT_EQ(check.step, *c.message ? kLengthStep : 0);
    EXPECT_EQ(check.focus, c.focus);
  }
}

// The record line has fourteen fields, each ending in ~, and its flags read -1 as checked and 0 as
// unchecked. Reading the line and then writing it gives the same line.
TEST(ChipFields, RecordRoundTripAndMapping) {
  const std::string record = "1818-0229~67~0~400~0~10~-1~0~230~0~PCB A~-1~0~-1~";
  const ChipFields fields = ChipFieldsFromRecord(Def(record));
  EXPECT_TRUE(fields.ifGoto);
  EXPECT_FALSE(fields.initBS);
  EXPECT_FALSE(fields.negVolts);
  EXPECT_TRUE(fields.bsToggle);
  EXPECT_TRUE(fields.rom0);
  EXPECT_EQ(DefinitionLine(ChipRecord(fields)), record);

  // New fields write the ROM size as 0400 with its leading zero, RAM size 10, bank switch 230 and
  // volts -1, and leave the name, model and starts empty.
  EXPECT_EQ(DefinitionLine(ChipRecord(NewChipFields())), "~~~0400~~10~0~0~230~-1~~0~0~0~");
  // A model outside the table selects none; flags that do not read are unchecked.
  const ChipFields odd = ChipFieldsFromRecord(Def("X~99~0~0~0~0~True~0~0~0~~x~~7~"));
  // Model 99 is not among the dialog's models, so no model is selected. In this record True and 7
  // read as checked, while x and an empty field read as unchecked.
  EXPECT_EQ(odd.model, "");
  EXPECT_TRUE(odd.ifGoto);
  EXPECT_FALSE(odd.bsToggle);
  EXPECT_FALSE(odd.reset1014);
  EXPECT_TRUE(odd.rom0);
}

}  // namespace
}  // namespace vantrel
