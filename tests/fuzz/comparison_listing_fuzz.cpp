// Any bytes as a comparison file, listed as microcode ("List ROM opcodes")
// from a start address taken from the first bytes: the listing has one line
// per listed word after its heading, a closing line when the file holds fewer
// words than the table, and repainting resumes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "../unit/platform/interface_fakes.h"
#include "microcode/microcode.h"
#include "opcode_table_fixture.h"
#include "store/binary_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  std::uint32_t start = 0;
  std::memcpy(&start, data, 3);
  vantrel::TextList words;
  vantrel::DecodeBinaryList(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3), words);
  // The listing stops at the table's end: one word more than it shows the cut.
  if (words.size() > vantrel::kOpcodeCount + 1) words.resize(vantrel::kOpcodeCount + 1);

  vantrel::fakes::FakeLog log;
  vantrel::AppendRomListing(log, vantrel::fuzz::MixedTable(), vantrel::ReferenceWords(words), start, "fuzz");
  const std::size_t listed = std::min<std::size_t>(words.size(), vantrel::kOpcodeCount);
  if (log.lines.size() != 5 + listed + (listed < vantrel::kOpcodeCount ? 1 : 0)) std::abort();
  if (log.updateDepth != 0) std::abort();
  return 0;
}
