#pragma once
// A ROM IC definition as the program uses it: one chip of the catalogue, its
// fields by name. Its files hold it as a line of text (definition_line.h),
// and only the catalogue's file code reads or writes that line.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A hexadecimal field: the text the file holds ("0400"), which the status
// bar, the listing and the edit dialog show and a save writes back, and the
// number it stands for.
class HexField {
 public:
  HexField() = default;
  explicit HexField(std::string text);
  const std::string& Text() const { return text_; }
  // 0 for a text that is no hexadecimal number; the loader refuses a file
  // with one, so only a definition built in a test holds it.
  std::int32_t Value() const { return value_; }
  bool operator==(const HexField&) const = default;

 private:
  std::string text_;
  std::int32_t value_ = 0;
};

// A flag: the text the file holds ("-1", "True", "1"), which a save writes
// back, and the flag it stands for.
class FlagField {
 public:
  FlagField() = default;
  explicit FlagField(std::string text);
  // A flag as the program writes it: "-1" or "0".
  static FlagField Of(bool value);
  const std::string& Text() const { return text_; }
  // False for a text that is no flag (see HexField::Value).
  bool Value() const { return value_; }
  bool operator==(const FlagField&) const = default;

 private:
  std::string text_;
  bool value_ = false;
};

struct DefinitionRecord {
  std::string id;         // the ROM name: the chip's part number, "1818-0229"
  std::string calcModel;  // the calculator model; one of aCalcModels when the dialog wrote it
  HexField romStart;      // ROM start address
  HexField romSize;       // the words to read
  HexField ramStart;      // RAM start address
  HexField ramSize;       // RAM word size
  FlagField ifGoto;       // the word after an IF instruction is a ROM address
  FlagField initBS;       // the board bank-switches before it starts reading
  HexField codeBS;        // the bank switch instruction
  FlagField volts;        // true: the chip needs -12 V and +6 V; false: GND and +6 V
  std::string note;       // "PCB Code / Note"
  FlagField bsToggle;     // the bank toggles at every bank switch instruction
  FlagField reset1014;    // addresses 1000 to 13FF return to bank 0
  FlagField rom0;         // a ROM of the ROM 0 display type
  // What the file's line holds after these fields (later fields, stray
  // text): nothing reads it, and a save writes it back.
  std::string rest;
  bool operator==(const DefinitionRecord&) const = default;
};

// The catalogue's definitions, in display order.
using DefinitionList = std::vector<DefinitionRecord>;

// CalcIdModel's separator: the file ident "1818-0229-67" or the display name "1818-0229 67".
inline constexpr bool bHyphen = true;
inline constexpr bool bSpace = false;

// The calculator models, in the order the edit dialog offers them and the
// catalogue sort groups them.
inline constexpr std::array<std::string_view, 18> aCalcModels = {
    "19C", "21", "22", "25", "29C", "31E", "32E", "33E", "33C",
    "34C", "37E", "38E", "38C", "67",  "91",  "92",  "95C", "97",
};

// Index in aList of the first definition other than iSkipIndex whose ROM
// name is exactly aID; -1 when there is none. Pass -1 to skip nothing.
int CheckDuplicateID(const DefinitionList& aList, std::string_view aID, int iSkipIndex);

// Sorts the definitions by ROM start address, keeping the order of those
// with equal addresses.
void SortListValue(DefinitionList& aList);

// The file ident (bHyphen) or the display name (bSpace) of a definition.
std::string CalcIdModel(const DefinitionRecord& aRecord, bool bType);

}  // namespace vantrel
