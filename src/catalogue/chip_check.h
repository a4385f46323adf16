#pragma once
// What the "ROM Chip Edit" dialog holds and decides: its field texts, the
// record they make and the checks that OK runs before the dialog closes.

#include <cstdint>
#include <string>
#include "catalogue/definition_record.h"

namespace vantrel {

// The dialog's controls, as texts and check marks.
struct ChipFields {
  std::string romName;   // romnamEdit
  std::string model;     // calModCB; empty when none is chosen
  std::string romStart;  // romStrtEdit
  std::string romSize;   // romSizeEdit
  std::string ramStart;  // ramStrtEdit
  std::string ramSize;   // ramSizeEdit
  bool ifGoto = false;   // gotoCB
  bool initBS = false;   // bankSwCB
  std::string bsInstr;   // bsInstrEdit
  bool negVolts = true;  // vNegRB (else vGndRB)
  std::string note;      // noteEdit
  bool bsToggle = false; // toglbsCB
  bool reset1014 = false;// rst1014CB
  bool rom0 = false;     // rom0CB
  bool operator==(const ChipFields&) const = default;
};

// The ranges the dialog takes.
inline constexpr std::int32_t kMaxRomStart = 0x1FFFF;
inline constexpr std::int32_t kMaxRamStart = 0x3F;
inline constexpr std::int32_t kMaxRamSize = 0x10;
inline constexpr std::int32_t kMaxBankSwitch = 0x3FF;

// The initial content of the dialog for a new definition.
ChipFields NewChipFields();

// The controls filled from a definition; a model of no known name gives none.
ChipFields ChipFieldsFromRecord(const DefinitionRecord& record);

// The definition of the controls, its flags written "-1" or "0".
DefinitionRecord ChipRecord(const ChipFields& fields);

// The control that a failed check puts the keyboard focus on.
enum class ChipControl { None, romnamEdit, calModCB, romStrtEdit, romSizeEdit, ramStrtEdit, ramSizeEdit, rom0CB, bsInstrEdit, noteEdit };

struct ChipCheck {
  int step = 0;         // the failed step, 0 when every check passed
  std::string message;  // shown in a message box
  ChipControl focus = ChipControl::None;
  bool Passed() const { return step == 0; }
};

inline constexpr const char* kNoteTildeMessage = "ERROR: Invalid PCB Code / Note, \"~\" is not allowed";
inline constexpr const char* kNoteControlMessage =
    "ERROR: Invalid PCB Code / Note, line breaks and other control characters are not allowed";

// CheckData: the checks of the dialog in order, up to the first that fails.
// A hexadecimal text that passes is rewritten in `fields` at once, in upper
// case without leading zeros, and stays so when a later step fails.
// `iIndex` is the definition being modified (skipped in the duplicate check),
// -1 for a new one.
ChipCheck CheckData(ChipFields& fields, const DefinitionList& romDataList, int iIndex);

}  // namespace vantrel
