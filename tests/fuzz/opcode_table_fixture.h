#pragma once
// What the fuzz targets of the microcode lines share: a table with every kind
// of text the lines treat apart, built once, and a log that keeps no more
// than the code under test reads back.

#include <cstdio>
#include <string>
#include <string_view>

#include "microcode/opcode_table.h"
#include "platform/log_pane.h"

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

// Counts its lines and keeps the last one; tracks suspended repainting.
class CountingLog : public LogPane {
 public:
  void AppendLine(std::string_view line) override {
    last_ = line;
    ++count_;
  }
  int LineCount() const override { return count_; }
  std::string LastLine() const override { return last_; }
  void ReplaceLastLine(std::string_view line) override {
    if (count_ > 0) last_ = line;
  }
  void Clear() override {
    last_.clear();
    count_ = 0;
  }
  void BeginUpdate() override { ++updateDepth; }
  void EndUpdate() override { --updateDepth; }

  int updateDepth = 0;  // open BeginUpdate calls

 private:
  std::string last_;
  int count_ = 0;
};

}  // namespace vantrel::fuzz
