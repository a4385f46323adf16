/*
 * Tests text conversion at the terminal's edge and the two per-chip report formats. MessageLines
 * turns each "\r\n" or lone "\r" into "\n". Latin1FromUtf8 maps valid UTF-8 up to U+00FF to single
 * bytes, writes '?' for higher code points and passes input that is not valid UTF-8 through
 * unchanged. ValidUtf8 keeps valid UTF-8 sequences and re-encodes every other byte as a Latin-1
 * character. ChipJson and ChipLine are checked for a finished read and for a chip that was not
 * read.
 */
#include "cli/terminal_text.h"

#include <gtest/gtest.h>

#include "platform/sha256.h"

#include "cli/chip_report.h"

namespace vantrel {
namespace {

struct Conversion {
  const char* name;
  std::string in;
  std::string out;
};

TEST(TerminalTextTest, MessageLineBreaksBecomeNewLines) {
  // "\r\r" becomes two newlines, but "\r\n" becomes only one, so a Windows line end is not
  // doubled.
  EXPECT_EQ(MessageLines("ERROR: The board is not responding\r\rMake sure\r\nthe board"),
            "ERROR: The board is not responding\n\nMake sure\nthe board");
  EXPECT_EQ(MessageLines("Continue?\r"), "Continue?\n");
}

TEST(TerminalTextTest, CommandLineTextBecomesCoreText) {
  const Conversion cases[] = {
      {"ascii", "VT-0101 21", "VT-0101 21"},
      {"latin-1 letters", "\xC3\x9Cn\xC3\xAF", "\xDCn\xEF"},           // Ünï
      {"beyond latin-1", "\xE2\x82\xAC 1", "? 1"},                      // € 1
      {"four bytes", "\xF0\x9F\x98\x80", "?"},                          // an emoji
      {"not utf-8", "\xDCn\xEF", "\xDCn\xEF"},                          // taken as it is
      {"overlong slash", "\xC0\xAF", "\xC0\xAF"},
      {"cut short", "a\xC3", "a\xC3"},
  };
  for (const Conversion& c : cases) EXPECT_EQ(Latin1FromUtf8(c.in), c.out) << c.name;
}

TEST(TerminalTextTest, TextBecomesValidUtf8KeepingWhatIsUtf8) {
  const Conversion cases[] = {
      {"utf-8 path", "/tmp/\xC3\x9Cn\xC3\xAF.bin", "/tmp/\xC3\x9Cn\xC3\xAF.bin"},
      {"emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"latin-1 byte", "\xDC.bin", "\xC3\x9C.bin"},
      {"core text", "\xB5P \xDC", "\xC2\xB5P \xC3\x9C"},  // µP Ü
      {"a path in core text", "written to \xC3\x9C \xE2\x82\xAC.bin \xB5", "written to \xC3\x9C \xE2\x82\xAC.bin \xC2\xB5"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
  };
  for (const Conversion& c : cases) EXPECT_EQ(ValidUtf8(c.in), c.out) << c.name;
}

TEST(ChipReportTest, JsonKeepsAPathsBytesAndEscapesWhatJsonMust) {
  FinishedRead read;
  read.words = {0x001, 0x002};
  read.verdict.reference = ReferenceKind::kComparisonFile;
  // The hash comes from WordsSha256, so the expected JSON follows the words rather than holding a
  // fixed digest.
  const std::string sha = WordsSha256(read.words);
  ChipReport report;
  report.chip = "VT-0101 21";
  report.read = &read;
  report.file = "\xC3\x9Cn\"\\\n.bin";
  EXPECT_EQ(ChipJson(report),
            "{\"chip\":\"VT-0101 21\",\"words\":2,\"fails\":0,\"failAddresses\":[],\"sha256\":\"" + sha +
                "\",\"verdict\":\"ok\",\"reference\":\"comparison file\",\"publicImages\":[],\"oneValue\":null,"
                "\"unstableWords\":[],\"file\":\"\xC3\x9Cn\\\"\\\\\\u000a.bin\",\"status\":0,\"error\":null}");
  EXPECT_EQ(ChipLine(report), "VT-0101 21: OK, 2 words, SHA-256 " + sha + ", written to \xC3\x9Cn\"\\\n.bin");
}

TEST(ChipReportTest, AChipNotReadSaysWhy) {
  ChipReport report;
  report.chip = "VT-0404 10";
  report.status = 2;
  report.error = "ERROR: Communications reception timed out at index: 523\nCOM1 is /dev/pts/3";
  EXPECT_EQ(ChipJson(report),
            "{\"chip\":\"VT-0404 10\",\"words\":0,\"fails\":0,\"failAddresses\":[],\"sha256\":null,\"verdict\":\"board\","
            "\"reference\":\"none\",\"publicImages\":[],\"oneValue\":null,\"unstableWords\":[],\"file\":null,\"status\":2,\"error\":\"ERROR: Communications reception timed out at index: 523\\u000a"
            "COM1 is /dev/pts/3\"}");
  EXPECT_EQ(ChipLine(report), "VT-0404 10: not read: ERROR: Communications reception timed out at index: 523");
  EXPECT_EQ(ErrorJson("no chip '\xC3\x9C' in the catalogue", 3), "{\"error\":\"no chip '\xC3\x9C' in the catalogue\",\"status\":3}");
}

}  // namespace
}  // namespace vantrel
