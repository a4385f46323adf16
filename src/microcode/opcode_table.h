#pragma once
// The opcode table: one entry for every 10-bit word, built from the records of
// the codes file for one calculator model.
//
// A codes-file record is a tilde record:
//   HP-01 code~Classic code~Woodstock code~HP-10 code~debug~text~binary~models~carry~
// Only the Woodstock code (hexadecimal), the text, the models and the carry
// field are read.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_list.h"

namespace vantrel {

// Field indexes of a codes-file record.
enum CodesFileField : int {
  ocmCode01 = 0,    // code in the HP-01 instruction set (not read)
  ocmCodeCS = 1,    // code in the Classic instruction set (not read)
  ocmCodeWS = 2,    // 10-bit Woodstock code, hexadecimal: the table index
  ocmCode10 = 3,    // code in the HP-10 instruction set (not read)
  ocmDebugReg = 4,  // not read
  ocmText1 = 5,     // the instruction text
  ocmBinary = 6,    // the code in base 2 (not read)
  ocmModels = 7,    // "AM", or two-character model codes one after the other
  ocmCarry = 8,     // 1 when the instruction can set the carry
};

// Instruction sets, in the order of the code fields.
enum InstructionSet : int { ictHP01 = 0, ictClassic = 1, ictWoodStock = 2, ictHP10 = 3 };

// The models field of a record that applies to every model.
inline constexpr std::string_view txtAllModels = "AM";

inline constexpr int kOpcodeCount = 1024;  // one entry per 10-bit word
inline constexpr const char* kNoInstruction = "No Instruction";
inline constexpr const char* kCodesFileName = "OCM.dat";

// One entry of the opcode table.
struct aCodeData {
  std::int32_t acdValue = 0;  // the word value, equal to the entry's index
  std::string acdText;        // the instruction as listed
  bool acdCarry = false;      // the instruction can set the carry
};

using OpcodeTable = std::vector<aCodeData>;

// A record that supplies an entry has a carry field that is no decimal integer.
class CodesFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Does a record with this models field apply to the model sCalc? "AM" applies
// to all; otherwise the field is read as two-character pieces from its start,
// and a single character left at the end of an odd-length field is ignored.
bool AppliesToModel(std::string_view models, std::string_view sCalc);

// Builds the 1024 entries from the records (comments already removed) for the
// model sCalc. The first applying record with a code gives its entry; codes
// not covered are "No Instruction" with no carry. Throws CodesFileError when a
// record that gives an entry has a carry field that is not a decimal integer.
OpcodeTable BuildOpcodeTable(const TextList& records, std::string_view sCalc);

}  // namespace vantrel
