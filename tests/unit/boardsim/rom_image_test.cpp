// ROM image files for the simulated board: plain text words or comparison
// files, and what is wrong with a bad one.

#include "boardsim/rom_image.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "../../support/temp_folder.h"
#include "store/binary_list_file.h"

namespace vantrel::boardsim {
namespace {

using Words = std::vector<std::uint16_t>;

// Words are hex in either case, with any line end. Spaces and tabs around a word are skipped, and
// so are blank lines. A comparison file encoded by EncodeBinaryList gives the same words, and
// empty text gives none.
TEST(RomImageTest, TextAndComparisonFilesGiveTheSameWords) {
  const Words words{0x232, 0x3FF, 0x000, 0x00A};
  EXPECT_EQ(ParseRomWords("232\n3FF\r\n000\r00a\n"), words);
  EXPECT_EQ(ParseRomWords("  232 \n\n3ff\n\t0\n A\n\n"), words);
  EXPECT_EQ(ParseRomWords(EncodeBinaryList({"232", "3FF", "000", "00A"})), words);
  EXPECT_EQ(ParseRomWords(""), Words{});
}

TEST(RomImageTest, ALineThatIsNoWordIsNamed) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"232\n400\n", "line 2 is \"400\", not a word of at most 3FF hex"},
      {"232\n\n0232\n", "line 3 is \"0232\", not a word of at most 3FF hex"},
      {"12G\n", "line 1 is \"12G\", not a word of at most 3FF hex"},
      {"1 2\n", "line 1 is \"1 2\", not a word of at most 3FF hex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseRomWords(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// A comparison file written by SaveBinaryFile loads at START as given.
TEST(RomImageTest, AFileIsLoadedOrItsFaultExplained) {
  fixtures::TempFolder folder;
  const std::string good = folder.File("chip.hfl");
  ASSERT_TRUE(SaveBinaryFile(good, {"001", "002"}));
  EXPECT_EQ(LoadRomImage(0x10400, good), (RomImage{0x10400, {1, 2}}));

  const std::string empty = folder.File("empty.txt");
  fixtures::WriteBytes(empty, "\n\n");
  const std::string bad = folder.File("bad.txt");
  fixtures::WriteBytes(bad, "001\nxyz\n");
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {folder.File("missing.hfl"), "cannot read the ROM image " + folder.File("missing.hfl")},
      {empty, "ROM image " + empty + " holds no words"},
      {bad, "ROM image " + bad + ": line 2 is \"xyz\", not a word of at most 3FF hex"},
  };
  // A missing file, a file of blank lines only and a bad line each give their own message; for the
  // bad line, the parser's message follows the path.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      LoadRomImage(0, c.path);
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace vantrel::boardsim
