#include "microcode/opcode_table.h"

#include <array>

#include "platform/number_text.h"
#include "platform/text.h"

namespace vantrel {
namespace {

constexpr int kFieldsRead = ocmCarry + 1;

// The first fields of a tilde record, as GTW finds them: a field counts only
// when a "~" ends it, so fields past the last "~" stay empty.
std::array<std::string_view, kFieldsRead> RecordFields(std::string_view record) {
  std::array<std::string_view, kFieldsRead> fields{};
  std::size_t start = 0;
  for (int index = 0; index < kFieldsRead; ++index) {
    const std::size_t end = record.find('~', start);
    if (end == std::string_view::npos) break;
    fields[static_cast<std::size_t>(index)] = record.substr(start, end - start);
    start = end + 1;
  }
  return fields;
}

// A text of the codes file as a message shows it: a long one (a record of a
// megabyte would freeze the message box) by its start and its length.
std::string Excerpt(std::string_view text) {
  constexpr std::size_t kShown = 80;
  if (text.size() <= kShown) return std::string(text);
  return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " characters)";
}

}  // namespace

bool AppliesToModel(std::string_view models, std::string_view sCalc) {
  if (models == txtAllModels) return true;
  for (std::size_t piece = 0; piece + 1 < models.size(); piece += 2) {
    if (models.substr(piece, 2) == sCalc) return true;
  }
  return false;
}

OpcodeTable BuildOpcodeTable(const TextList& records, std::string_view sCalc) {
  OpcodeTable table(kOpcodeCount);
  std::array<bool, kOpcodeCount> given{};
  int left = kOpcodeCount;
  for (const std::string& record : records) {
    if (left == 0) break;  // later records cannot give an entry any more
    const auto fields = RecordFields(record);
    if (!AppliesToModel(fields[ocmModels], sCalc)) continue;
    const std::int32_t code = StrToHexDef(fields[ocmCodeWS], -1);
    if (code < 0 || code >= kOpcodeCount || given[static_cast<std::size_t>(code)]) continue;
    const std::optional<std::int32_t> carry = TryStrToInt(fields[ocmCarry]);
    if (!carry) {
      throw CodesFileError("The codes file " + std::string(kCodesFileName) + " has a record for code " +
                           IntToHex(static_cast<std::uint32_t>(code), 3) + " whose carry field \"" +
                           Excerpt(fields[ocmCarry]) + "\" is not a decimal integer.\r" +
                           "Record: " + Excerpt(record));
    }
    aCodeData& entry = table[static_cast<std::size_t>(code)];
    entry.acdText = fields[ocmText1];
    entry.acdCarry = *carry == 1;
    given[static_cast<std::size_t>(code)] = true;
    --left;
  }
  for (int value = 0; value < kOpcodeCount; ++value) {
    aCodeData& entry = table[static_cast<std::size_t>(value)];
    entry.acdValue = value;
    if (!given[static_cast<std::size_t>(value)]) entry.acdText = kNoInstruction;
  }
  return table;
}

}  // namespace vantrel
