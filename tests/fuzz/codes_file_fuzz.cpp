// Any bytes as the text of a codes file, for a model picked by the first
// byte: the table build either stops with its error or gives 1024 entries,
// each for its own word.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/definition_record.h"
#include "microcode/opcode_table.h"
#include "store/binary_list_file.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view model = vantrel::aCalcModels[data[0] % vantrel::aCalcModels.size()];
  vantrel::TextList records = vantrel::SplitLines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  vantrel::DeleteComments(records);
  try {
    const vantrel::OpcodeTable table = vantrel::BuildOpcodeTable(records, model);
    Require(table.size() == vantrel::kOpcodeCount);
    for (int value = 0; value < vantrel::kOpcodeCount; ++value) {
      Require(table[static_cast<std::size_t>(value)].acdValue == value);
    }
  } catch (const vantrel::CodesFileError&) {
  }
  return 0;
}
