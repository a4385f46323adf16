/*
 * ProposedFileName joins ident, a dash, the time as YYYYMMDD-HHMMSS and the extension, drops the
 * dash for an empty ident and turns path and reserved characters into underscores; LogFileText
 * ends every line with a line feed and re-encodes bytes from 0x80 up as two-byte UTF-8.
 */
#include "readout/file_names.h"

#include <gtest/gtest.h>

#include "readout/log_text.h"

namespace vantrel {
namespace {

TEST(ProposedFileNameTest, IdentThenTheTime) {
  const LocalTime time{2026, 12, 13, 1, 2, 3, 60};
  struct Case {
    const char* ident;
    const char* extension;
    const char* name;
  };
  // In the path case each slash and the leading dot become underscores while the later dots are
  // kept.
  for (const Case& c : std::initializer_list<Case>{
           {"1818-0229-67", ".obj", "1818-0229-67-20261213-010203.obj"},
           {"1820-2105-33C", ".txt", "1820-2105-33C-20261213-010203.txt"},
           {"", ".txt", "20261213-010203.txt"},
           {"../../etc/x-67", ".hex", "_._.._etc_x-67-20261213-010203.hex"},
           {"a\\b:c*d?e\"f<g>h|i\tj-25", ".bin", "a_b_c_d_e_f_g_h_i_j-25-20261213-010203.bin"},
       }) {
    EXPECT_EQ(ProposedFileName(c.ident, time, c.extension), c.name) << c.ident;
  }
}

TEST(LogFileTextTest, Utf8WithALineFeedAfterEveryLine) {
  EXPECT_EQ(LogFileText({}), "");
  EXPECT_EQ(LogFileText({""}), "\n");
  EXPECT_EQ(LogFileText({"Cmd: PC Connect... >OK", "", "Software Version         = 3"}),
            "Cmd: PC Connect... >OK\n\nSoftware Version         = 3\n");
  // 8-bit characters of the pane are Latin-1: each becomes its two UTF-8 bytes.
  EXPECT_EQ(LogFileText({"\xB5s \xE9t\xE9 \xFF\x7F"}), "\xC2\xB5s \xC3\xA9t\xC3\xA9 \xC3\xBF\x7F\n");
}

}  // namespace
}  // namespace vantrel
