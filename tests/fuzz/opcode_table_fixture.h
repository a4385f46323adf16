#pragma once
// What the fuzz targets of the microcode lines share: a table with every kind
// of text the lines treat apart, built once.

#include <cstdio>
#include <string>

#include "microcode/opcode_table.h"

namespace vantrel::fuzz {

// The table of a codes file whose words are jumps, subroutine calls, IF words
// that can set the carry, and plain instructions.
inline const OpcodeTable& MixedTable() {
  static const OpcodeTable table = [] {
    TextList records;
    for (int value = 0; value < kOpcodeCount; ++value) {
      const char* text = value % 4 == 3 ? "go to $12" : value % 4 == 1 ? "jsb $34" : value % 8 == 2 ? "if c[w] = 0" : "nop";
      const char* carry = value % 8 == 6 ? "1" : "0";
      char code[8];
      std::snprintf(code, sizeof code, "%X", value);
      records.push_back(std::string("~~") + code + "~~~" + text + "~~AM~" + carry + "~");
    }
    return BuildOpcodeTable(records, "67");
  }();
  return table;
}

}  // namespace vantrel::fuzz
