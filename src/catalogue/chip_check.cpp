/*
 * Turns the edit dialog's fields into a definition and back, and checks them. NewChipFields and
 * ChipFieldsFromRecord fill the dialog. CheckEditLengths and CheckData each return the first
 * failing step with its message and the control to focus, or an empty check on success. CheckData
 * also rewrites the hexadecimal texts in place, and ChipRecord copies the texts as they stand, so
 * a record built after CheckData carries the rewritten values.
 */
#include "catalogue/chip_check.h"

#include <algorithm>
#include <cstdint>

#include "platform/number_text.h"

namespace vantrel {
namespace {

constexpr std::size_t kMinRomName = 3;

// Only upper-case letters, digits and '-' pass, so a lower-case name fails step 2.
bool IsNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; }

// Reads a hexadecimal edit; when its value lies in 0..max, rewrites the text.
bool HexInRange(std::string& text, std::int32_t max) {
  // -1 is the default for text that does not read, and value < 0 catches it. The rewrite uses at
  // least one digit, so "0010" (16) becomes "10".
  const std::int32_t value = StrToHexDef(text, -1);
  if (value < 0 || value > max) return false;
  text = IntToHex(static_cast<std::uint32_t>(value), 1);
  return true;
}

// C0, DEL and the C1 controls of Latin-1: a line break would split the record
// when the file is read back.
bool IsControlCharacter(char c) {
  // Casting to unsigned char keeps bytes from 0x80 upward from comparing as negative.
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

ChipCheck Fail(int step, const char* message, ChipControl focus) { return {step, message, focus}; }

}  // namespace

ChipFields NewChipFields() {
  ChipFields fields;
  fields.romSize = "0400";
  fields.ramSize = "10";
  fields.bsInstr = "230";
  return fields;
}

ChipFields ChipFieldsFromRecord(const DefinitionRecord& record) {
  ChipFields fields;
  fields.romName = record.id;
  // A model not found in aCalcModels leaves the field empty, so CheckData fails at step 3 until a
  // model is chosen.
  if (std::find(aCalcModels.begin(), aCalcModels.end(), record.calcModel) != aCalcModels.end()) {
    fields.model = record.calcModel;
  }
  fields.romStart = record.romStart.Text();
  fields.romSize = record.romSize.Text();
  fields.ramStart = record.ramStart.Text();
  fields.ramSize = record.ramSize.Text();
  fields.ifGoto = record.ifGoto.Value();
  fields.initBS = record.initBS.Value();
  fields.bsInstr = record.codeBS.Text();
  fields.note = record.note;
  fields.negVolts = record.volts.Value();
  fields.bsToggle = record.bsToggle.Value();
  fields.reset1014 = record.reset1014.Value();
  fields.rom0 = record.rom0.Value();
  return fields;
}

// No check is made here; the fields are taken as they stand.
DefinitionRecord ChipRecord(const ChipFields& f) {
  return {
      .id = f.romName,
      .calcModel = f.model,
      .romStart = HexField(f.romStart),
      .romSize = HexField(f.romSize),
      .ramStart = HexField(f.ramStart),
      .ramSize = HexField(f.ramSize),
      .ifGoto = FlagField::Of(f.ifGoto),
      .initBS = FlagField::Of(f.initBS),
      .codeBS = HexField(f.bsInstr),
      .volts = FlagField::Of(f.negVolts),
      .note = f.note,
      .bsToggle = FlagField::Of(f.bsToggle),
      .reset1014 = FlagField::Of(f.reset1014),
      .rom0 = FlagField::Of(f.rom0),
      .rest = {},  // a chip entered in the window has no fields beyond these
  };
}

ChipCheck CheckEditLengths(const ChipFields& fields, const ChipFields& loaded) {
  struct Edit {
    std::string ChipFields::*text;
    const char* caption;
    int length;
    ChipControl control;
  };
  static constexpr Edit kEdits[] = {
      {&ChipFields::romName, "ROM Name", kEditLength, ChipControl::romnamEdit},
      {&ChipFields::romStart, "ROM Start Address", kEditLength, ChipControl::romStrtEdit},
      {&ChipFields::romSize, "ROM Word Size", kEditLength, ChipControl::romSizeEdit},
      {&ChipFields::ramStart, "RAM Start Address", kEditLength, ChipControl::ramStrtEdit},
      {&ChipFields::ramSize, "RAM Size", kEditLength, ChipControl::ramSizeEdit},
      {&ChipFields::bsInstr, "Bank Switch Instruction", kEditLength, ChipControl::bsInstrEdit},
      {&ChipFields::note, "PCB Code / Note", kNoteEditLength, ChipControl::noteEdit},
  };
  // Edits are checked in table order, and only the first one that is too long is reported.
  for (const Edit& edit : kEdits) {
    const std::string& text = fields.*edit.text;
    // A text equal to the loaded one passes even when too long, so a definition read from a file
    // can be saved again with its long field unedited.
    if (text.size() <= static_cast<std::size_t>(edit.length) || text == loaded.*edit.text) continue;
    ChipCheck check{kLengthStep, "", edit.control};
    check.message = std::string("ERROR: ") + edit.caption + " takes at most " + std::to_string(edit.length) +
                    " characters";
    return check;
  }
  return {};
}

ChipCheck CheckData(ChipFields& f, const DefinitionList& romDataList, int iIndex) {
  const std::string& name = f.romName;
  // The size test comes first, so name.size() - 3 cannot wrap. A name with '-' third from its end
  // also fails: "AB-CD" has '-' at 5-3=2.
  if (name.size() < kMinRomName || name[name.size() - 3] == '-') {
    return Fail(1, "ERROR: Invalid ROM Name", ChipControl::romnamEdit);
  }
  if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) {
    return Fail(2, "ERROR: Invalid ROM Name", ChipControl::romnamEdit);
  }
  if (f.model.empty()) return Fail(3, "ERROR: No calculator model selected", ChipControl::calModCB);
  for (std::size_t i = 0; i < romDataList.size(); ++i) {
    // For a new definition iIndex is -1, which matches no index, so every record is compared.
    if (static_cast<int>(i) == iIndex) continue;  // a definition being modified may keep its name
    if (romDataList[i].id == name && romDataList[i].calcModel == f.model) {
      return Fail(4, "ERROR: ROM Name exists for this calculator model", ChipControl::romnamEdit);
    }
  }
  // Each range check also rewrites its field, and the first failure returns, so the fields after
  // it keep their text unchanged.
  if (!HexInRange(f.romStart, kMaxRomStart)) return Fail(5, kRomStartMessage, ChipControl::romStrtEdit);
  if (!HexInRange(f.romSize, INT32_MAX)) return Fail(6, "ERROR: Invalid ROM word size", ChipControl::romSizeEdit);
  if (!HexInRange(f.ramStart, kMaxRamStart)) return Fail(7, kRamStartMessage, ChipControl::ramStrtEdit);
  if (!HexInRange(f.ramSize, kMaxRamSize)) return Fail(8, kRamSizeMessage, ChipControl::ramSizeEdit);
  // ramSize has already been rewritten by step 8, so it reads back here; a RAM size above zero
  // together with ROM 0 is refused.
  if (StrToHexDef(f.ramSize, 0) > 0 && f.rom0) return Fail(9, "ERROR: ROM 0 with RAM is not allowed", ChipControl::rom0CB);
  // With initBS set, an empty instruction gets its own message at step 10 before the range check
  // at step 11.
  if (f.initBS && f.bsInstr.empty()) return Fail(10, "ERROR: Missing Bank Switch instruction", ChipControl::bsInstrEdit);
  if (!HexInRange(f.bsInstr, kMaxBankSwitch)) return Fail(11, "ERROR: Invalid Bank Switch instruction", ChipControl::bsInstrEdit);
  // The record has no escape for its field separator.
  if (f.note.find('~') != std::string::npos) return Fail(12, kNoteTildeMessage, ChipControl::noteEdit);
  // The other fields refuse them above: the name's letters and the hexadecimal texts.
  if (std::any_of(f.note.begin(), f.note.end(), IsControlCharacter)) {
    // Step 13 is the last check; passing it returns an empty check, meaning success.
    return Fail(13, kNoteControlMessage, ChipControl::noteEdit);
  }
  return {};
}

}  // namespace vantrel
