// Any bytes as a comparison file: listed, and read word by word against
// itself, from a start address and IF-goto flag taken from the first bytes.
// Nothing reads past the end of the reference words (the sanitizers watch),
// the listing has one line per listed word after its heading, and every
// instruction line of a word with reference data carries its mark.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "../unit/platform/interface_fakes.h"
#include "catalogue/definition_record.h"
#include "microcode/microcode.h"
#include "store/binary_list_file.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The table of a codes file with every kind of text the lines treat apart.
const vantrel::OpcodeTable& Table() {
  static const vantrel::OpcodeTable table = [] {
    vantrel::TextList records;
    for (int value = 0; value < 1024; ++value) {
      const char* text = value % 4 == 3 ? "go to $12" : value % 4 == 1 ? "jsb $34" : value % 8 == 2 ? "if c[w] = 0" : "nop";
      const char* carry = value % 8 == 6 ? "1" : "0";
      char code[8];
      std::snprintf(code, sizeof code, "%X", value);
      records.push_back(std::string("~~") + code + "~~~" + text + "~~AM~" + carry + "~");
    }
    return vantrel::BuildOpcodeTable(records, "67");
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t start = 0;
  std::memcpy(&start, data, 3);
  const bool ifGoto = data[3] & 1;
  vantrel::TextList words;
  vantrel::DecodeBinaryList(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4), words);

  vantrel::fakes::FakeLog log;
  vantrel::AppendRomListing(log, Table(), words, start, "fuzz");
  const std::size_t listed = std::min<std::size_t>(words.size(), 1024);
  Require(log.lines.size() == 5 + listed + (listed < 1024 ? 1 : 0));
  Require(log.updateDepth == 0);

  vantrel::fakes::ScriptedMessages messages;
  vantrel::Microcode microcode(log, messages);
  microcode.aOpCodes = Table();
  microcode.compList = words;
  microcode.iRomStart = static_cast<std::int32_t>(start);
  microcode.bIfGotoModel = ifGoto;
  const std::size_t first = start % 1024;
  for (std::size_t c = 0; c < words.size() + 2 && c < 1100; ++c) {
    const std::int32_t word = vantrel::StrToHexDef(words.empty() ? "" : words[c % words.size()], 0) & 0x3FF;
    const std::string text = microcode.FindCalcCode(word);
    const bool marked = text.size() > 35 && (text.ends_with("OK") || text.find("Fail  < ") != std::string::npos);
    if (first + c < words.size()) Require(marked);
    log.AppendLine(text);
    ++microcode.iROMcount;
  }
  return 0;
}
