// The chips an image file places on the simulated board: object files with
// their banks and comments, the Export's binary and Intel HEX files, and
// what is wrong with a bad one.

#include "boardsim/rom_image_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../../support/own_words.h"
#include "../../support/temp_folder.h"
#include "readout/word_export.h"

namespace vantrel::boardsim {
namespace {

using Words = std::vector<std::uint16_t>;
using Images = std::vector<RomImage>;

// What the program's Export writes of `words` read from the chip at `romStart`.
std::string Exported(ExportFormat format, const Words& words, std::int32_t romStart) {
  // Only the format, the words and the chip's start vary between calls; the name and model are
  // fixed.
  FinishedRead read;
  read.chip.sDisplayName = "VT-0101 21";
  read.chip.sCalcModel = "21";
  read.chip.iRomStart = romStart;
  read.words = words;
  return ExportBytes(read, format);
}

// Gives the message of the std::runtime_error that PlaceRomImage throws, or "placed" when it
// accepts the bytes; other exceptions pass on to the test.
std::string Refusal(std::uint32_t start, std::string_view bytes, const std::string& name) {
  try {
    PlaceRomImage(start, bytes, name);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "placed";
}

TEST(RomImageFileTest, AnObjectFilePlacesEachWordAtStartPlusItsAddressInTheBanksOfItsPrefix) {
  struct Case {
    const char* what;
    std::uint32_t start;
    const char* text;
    Images images;
  };
  // Object-file addresses and words are octal. "1777" is 0x3FF; "[0]2000:0067" puts 0x37 at 0x400;
  // "[1]0000:0164" puts 0x74 at 0x10000 + 0x100; "[0]1777" at START 0xC00 lands on 0xFFF, the
  // bank's last address. A gap in the addresses starts a new image, and the out-of-order file
  // still gives its images by address.
  const Case cases[] = {
      {"no prefix: both banks, as calculator simulators load it", 0x400, "0000:0001\n0001:1777\n",
       {{0x400, {0x001, 0x3FF}}, {0x10400, {0x001, 0x3FF}}}},
      {"[0]: the first bank", 0, "[0]2000:0067\n[0]2001:0000\n", {{0x400, {0x037, 0x000}}}},
      {"[1]: the second bank, at START plus the address within it", 0x100, "[1]0000:0164\n",
       {{0x10100, {0x074}}}},
      {"[01]: both banks", 0, "[01]0010:0777\n", {{0x008, {0x1FF}}, {0x10008, {0x1FF}}}},
      {"a gap between words: two chips, nothing between", 0, "[0]0000:0001\n[0]0002:0003\n",
       {{0x000, {0x001}}, {0x002, {0x003}}}},
      {"the banks of one file, out of order", 0, "[1]0001:0002\n[0]0000:0005\n[1]0000:0001\n",
       {{0x000, {0x005}}, {0x10000, {0x001, 0x002}}}},
      {"comments, blank lines and line ends of any system", 0x800,
       "# VT-0101 21, 2 words\r\n\r\n[0]0000:0012   # the first\r\n\t\n[0]0001:0013\r",
       {{0x800, {0x00A, 0x00B}}}},
      {"up to the bank's last address", 0xC00, "[0]1777:0001\n", {{0xFFF, {0x001}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceRomImage(c.start, c.text, "chip.obj"), c.images);
  }
}

TEST(RomImageFileTest, ABadObjectFileIsRefusedWithItsNameLineAndFault) {
  struct Case {
    std::uint32_t start;
    const char* text;
    std::string refusalStart;  // the file and line
    std::string fault;         // found in the rest
  };
  // "0000 0001" lacks the colon, "0008" has a digit that is not octal, and "[2]" is no bank; line
  // numbers count comment and blank lines. For the range cases, "2000" is 0x400, so from START
  // 0xC00 it runs to 0x1000, and "[1]7777" is 0xFFF, so at START 0x400 it lands at 0x10000 + 0x400
  // + 0xFFF = 0x113FF.
  const Case cases[] = {
      {0, "0000:0001\n0001:2000\n", "ROM image chip.obj line 2: ", "2000 (octal) is above 3FF"},
      {0, "# words\n0000 0001\n", "ROM image chip.obj line 2: ", "AAAA:WWWW in octal"},
      {0, "0000:0008\n", "ROM image chip.obj line 1: ", "AAAA:WWWW in octal"},
      {0, "[2]0000:0001\n", "ROM image chip.obj line 1: ", "\"[0]\", \"[1]\" or \"[01]\""},
      {0, "\n\n[0]10000:0001\n", "ROM image chip.obj line 3: ", "12-bit space"},
      {0, "# nothing but a comment\n", "ROM image chip.obj: ", "the file holds no words"},
      {0xC00, "[0]2000:0001\n", "ROM image chip.obj: ", "placed at START 0C00, its words run to 1000, beyond the bank's 0000-0FFF"},
      {0x400, "[1]7777:0001\n", "ROM image chip.obj: ", "placed at START 0400, its words run to 113FF, beyond the bank's 10000-10FFF"},
      {0x10000, "[1]0000:0001\n", "ROM image chip.obj: ", "START lies below 10000, not 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string refusal = Refusal(c.start, c.text, "chip.obj");
    // The file and line must open the message; the fault may lie anywhere after them.
    EXPECT_EQ(refusal.substr(0, c.refusalStart.size()), c.refusalStart) << refusal;
    EXPECT_NE(refusal.find(c.fault, c.refusalStart.size()), std::string::npos) << refusal;
  }
}

TEST(RomImageFileTest, TheExportsOfTheProgramPlaceTheChipItWasReadFrom) {
  struct Case {
    const char* name;
    ExportFormat format;
    std::int32_t romStart;  // of the chip read
    std::uint32_t start;    // --rom START
    std::size_t count;
    Images images;  // of OwnWords(7, count)
  };
  // One bank of words from OwnWords, with block holding its first 0x400.
  const Words words = OwnWords(7, 0x1000);
  const Words block(words.begin(), words.begin() + 0x400);
  // For the binary and HEX files START is given as the chip's own start, and they land there. The
  // object file is given START 0 and still lands at the chip's start: in the second bank only for
  // a read from 0x10400, and in both banks for one from 0x800.
  const Case cases[] = {
      {"chip.bin", ExportFormat::Bin, 0x400, 0x400, 0x400, {{0x400, block}}},
      {"chip.BIN", ExportFormat::Bin, 0x10C00, 0x10C00, 0x400, {{0x10C00, block}}},
      {"chip.hex", ExportFormat::Hex, 0x400, 0x400, 0x400, {{0x400, block}}},
      {"whole.hex", ExportFormat::Hex, 0, 0, 0x1000, {{0, words}}},
      // The object file gives its addresses, and its bank when it is the second.
      {"chip.obj", ExportFormat::Obj, 0x10400, 0, 0x400, {{0x10400, block}}},
      {"chip.obj", ExportFormat::Obj, 0x800, 0, 0x400, {{0x800, block}, {0x10800, block}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (" from " + std::to_string(c.romStart)));
    // Each case exports only the first count words.
    const Words read(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(c.count));
    EXPECT_EQ(PlaceRomImage(c.start, Exported(c.format, read, c.romStart), c.name), c.images);
  }
}

TEST(RomImageFileTest, ABadBinaryOrHexFileIsRefusedWithItsNameAndFault) {
  std::string hex = Exported(ExportFormat::Hex, {1, 2, 3}, 0);
  // Flips the low bit of the character just before the first line end.
  hex[hex.find('\n') - 1] ^= 1;  // the first record's checksum
  std::string wideWord = Exported(ExportFormat::Bin, {1, 2, 3}, 0);
  // The expected message shows that a .bin holds each word low byte first: byte 3 is the high byte
  // of word 1, so its value 2 becomes 0x0402.
  wideWord[3] = 4;  // word 1 is 0402
  struct Case {
    const char* name;
    std::uint32_t start;
    std::string bytes;
    std::string refusal;
  };
  // long.bin holds 0x401 words, one more than fit from 0xC00 to the bank's end. end.hex holds only
  // an Intel HEX end-of-file record.
  const Case cases[] = {
      {"odd.bin", 0, std::string("\x01\x00\x02", 3), "ROM image odd.bin: 3 bytes, an odd count: a word takes 2"},
      {"wide.bin", 0, wideWord, "ROM image wide.bin: word 0402 (word 1) is above 3FF"},
      {"long.bin", 0xC00, Exported(ExportFormat::Bin, Words(0x401, 0), 0),
       "ROM image long.bin: placed at START 0C00, its words run to 1000, beyond the bank's 0000-0FFF"},
      {"text.bin", 0, "1\n", "ROM image text.bin: its bytes are not of a .bin file"},
      {"checksum.hex", 0, hex, "ROM image checksum.hex line 1: "},
      {"end.hex", 0, ":00000001FF\n", "ROM image end.hex: the file holds no words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string refusal = Refusal(c.start, c.bytes, c.name);
    EXPECT_EQ(refusal.substr(0, c.refusal.size()), c.refusal) << refusal;
  }
}

// The .txt file is read as hex word text and placed at START. The .obj file is placed by its own
// "[1]" prefix, so START 0x400 puts its word at 0x10400.
TEST(RomImageFileTest, AnyOtherFileIsATextOfWordsReadFromDisk) {
  fixtures::TempFolder folder;
  fixtures::WriteBytes(folder.File("chip.txt"), "001\n3FF\n");
  fixtures::WriteBytes(folder.File("chip.obj"), "[1]0000:0001\n");
  EXPECT_EQ(LoadRomImages(0x10400, folder.File("chip.txt")), (Images{{0x10400, {0x001, 0x3FF}}}));
  EXPECT_EQ(LoadRomImages(0x400, folder.File("chip.obj")), (Images{{0x10400, {0x001}}}));
}

}  // namespace
}  // namespace vantrel::boardsim
