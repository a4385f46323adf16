#include "catalogue/chip_check.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/definition_record.h"
#include "platform/text.h"

namespace vantrel {
namespace {

constexpr std::int32_t kMaxRomStart = 0x1FFFF;
constexpr std::int32_t kMaxRamStart = 0x3F;
constexpr std::int32_t kMaxRamSize = 0x10;
constexpr std::int32_t kMaxBankSwitch = 0x3FF;
constexpr std::size_t kMinRomName = 3;

bool IsNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; }

// Reads a hexadecimal edit; when its value lies in 0..max, rewrites the text.
bool HexInRange(std::string& text, std::int32_t max) {
  const std::int32_t value = StrToHexDef(text, -1);
  if (value < 0 || value > max) return false;
  text = IntToHex(static_cast<std::uint32_t>(value), 1);
  return true;
}

// C0, DEL and the C1 controls of Latin-1: a line break would split the record
// when the file is read back.
bool IsControlCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

bool FlagOrFalse(std::string_view record, int field) { return TryStrToBool(GTW(record, field)).value_or(false); }

ChipCheck Fail(int step, const char* message, ChipControl focus) { return {step, message, focus}; }

}  // namespace

ChipFields NewChipFields() {
  ChipFields fields;
  fields.romSize = "0400";
  fields.ramSize = "10";
  fields.bsInstr = "230";
  return fields;
}

ChipFields ChipFieldsFromRecord(std::string_view record) {
  ChipFields fields;
  fields.romName = GTW(record, rdID);
  const std::string model = GTW(record, rdCalcModel);
  if (std::find(aCalcModels.begin(), aCalcModels.end(), model) != aCalcModels.end()) fields.model = model;
  fields.romStart = GTW(record, rdROMstart);
  fields.romSize = GTW(record, rdROMsize);
  fields.ramStart = GTW(record, rdRAMstart);
  fields.ramSize = GTW(record, rdRAMsize);
  fields.ifGoto = FlagOrFalse(record, rdIfGoto);
  fields.initBS = FlagOrFalse(record, rdInitBS);
  fields.bsInstr = GTW(record, rdCodeBS);
  fields.note = GTW(record, rdNote);
  fields.negVolts = FlagOrFalse(record, rdVolts);
  fields.bsToggle = FlagOrFalse(record, rdBStoggle);
  fields.reset1014 = FlagOrFalse(record, rdReset1014);
  fields.rom0 = FlagOrFalse(record, rdRom0);
  return fields;
}

std::string ChipRecord(const ChipFields& f) {
  std::string record;
  for (const std::string_view field :
       {std::string_view(f.romName), std::string_view(f.model), std::string_view(f.romStart),
        std::string_view(f.romSize), std::string_view(f.ramStart), std::string_view(f.ramSize),
        std::string_view(BoolToStr(f.ifGoto)), std::string_view(BoolToStr(f.initBS)), std::string_view(f.bsInstr),
        std::string_view(BoolToStr(f.negVolts)), std::string_view(f.note), std::string_view(BoolToStr(f.bsToggle)),
        std::string_view(BoolToStr(f.reset1014)), std::string_view(BoolToStr(f.rom0))}) {
    record.append(field).append(1, '~');
  }
  return record;
}

ChipCheck CheckData(ChipFields& f, const TextList& romDataList, int iIndex) {
  const std::string& name = f.romName;
  if (name.size() < kMinRomName || name[name.size() - 3] == '-') {
    return Fail(1, "ERROR: Invalid ROM Name", ChipControl::romnamEdit);
  }
  if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) {
    return Fail(2, "ERROR: Invalid ROM Name", ChipControl::romnamEdit);
  }
  if (f.model.empty()) return Fail(3, "ERROR: No calculator model selected", ChipControl::calModCB);
  for (std::size_t i = 0; i < romDataList.size(); ++i) {
    if (static_cast<int>(i) == iIndex) continue;  // a definition being modified may keep its name
    if (GTW(romDataList[i], rdID) == name && GTW(romDataList[i], rdCalcModel) == f.model) {
      return Fail(4, "ERROR: ROM Name exists for this calculator model", ChipControl::romnamEdit);
    }
  }
  if (!HexInRange(f.romStart, kMaxRomStart)) return Fail(5, "ERROR: Invalid ROM start address", ChipControl::romStrtEdit);
  if (!HexInRange(f.romSize, INT32_MAX)) return Fail(6, "ERROR: Invalid ROM word size", ChipControl::romSizeEdit);
  if (!HexInRange(f.ramStart, kMaxRamStart)) return Fail(7, "ERROR: Invalid RAM start address", ChipControl::ramStrtEdit);
  if (!HexInRange(f.ramSize, kMaxRamSize)) return Fail(8, "ERROR: Invalid RAM word size", ChipControl::ramSizeEdit);
  if (StrToHexDef(f.ramSize, 0) > 0 && f.rom0) return Fail(9, "ERROR: ROM 0 with RAM is not allowed", ChipControl::rom0CB);
  if (f.initBS && f.bsInstr.empty()) return Fail(10, "ERROR: Missing Bank Switch instruction", ChipControl::bsInstrEdit);
  if (!HexInRange(f.bsInstr, kMaxBankSwitch)) return Fail(11, "ERROR: Invalid Bank Switch instruction", ChipControl::bsInstrEdit);
  // The record has no escape for its field separator.
  if (f.note.find('~') != std::string::npos) return Fail(12, kNoteTildeMessage, ChipControl::noteEdit);
  // The other fields refuse them above: the name's letters and the hexadecimal texts.
  if (std::any_of(f.note.begin(), f.note.end(), IsControlCharacter)) {
    return Fail(13, kNoteControlMessage, ChipControl::noteEdit);
  }
  return {};
}

}  // namespace vantrel
