// Firmware as a real PIC assembler writes it: a small program of our own,
// assembled with gputils' gpasm when the test runs, read by the HEX reader
// and cut into the blocks a re-flash sends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "firmware/fug_image.h"
#include "firmware/intel_hex.h"
#include "../../support/temp_folder.h"

namespace vantrel {
namespace {

constexpr std::uint16_t B = iBlank16F;

// Code at 0, at the interrupt vector and on a later page, written out of
// address order; the assembler writes its records in its own order.
constexpr const char* kSource = R"(        processor p16f877a
        org     0x0100
sub:    retlw   0x12
        de      0x3A
        org     0x0000
        goto    start
        org     0x0004
        retfie
start:  movlw   0x55
        movwf   0x20
        call    sub
        goto    start
        end
)";

HexWords ExpectedWords() {
  HexWords words(0x102, B);
  words[0x000] = 0x2805;  // goto 5
  words[0x004] = 0x0009;  // retfie
  words[0x005] = 0x3055;  // movlw 0x55
  words[0x006] = 0x00A0;  // movwf 0x20
  words[0x007] = 0x2100;  // call 0x100
  words[0x008] = 0x2805;  // goto 5
  words[0x100] = 0x3412;  // retlw 0x12
  words[0x101] = 0x003A;  // de 0x3A
  return words;
}

std::optional<std::filesystem::path> FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

class PicAssemblerTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PicAssemblerTest, AssembledFirmwareLoadsWordForWord) {
  const auto gpasm = FindOnPath("gpasm");
  if (!gpasm) GTEST_SKIP() << "gpasm (Debian's gputils) is not installed";
  fixtures::TempFolder folder;
  fixtures::WriteBytes(folder.File("firmware.asm"), kSource);
  const std::string command = "cd '" + folder.Path().string() + "' && '" + gpasm->string() + "' " + GetParam() +
                              " -o firmware.hex firmware.asm > gpasm.out 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << fixtures::ReadBytes(folder.File("gpasm.out"));

  HexWords words;
  HexRefusal refusal;
  ASSERT_TRUE(LoadHexFile(folder.File("firmware.hex"), words, &refusal))
      << DescribeHexRefusal("firmware.hex", refusal) << "\n" << fixtures::ReadBytes(folder.File("firmware.hex"));
  EXPECT_EQ(words, ExpectedWords());

  FugImage image(folder.WithSeparator());
  Effects boxes;
  ASSERT_EQ(image.LoadCompareFUGfile(boxes, folder.File("firmware.hex"), false), kFugToProgram);
  EXPECT_TRUE(boxes.Empty());  // a sound file shows no box
  ASSERT_EQ(image.progList.size(), 2u);
  EXPECT_EQ(image.progList[0].address, 0);
  EXPECT_EQ(image.progList[1].address, 0x100);
  EXPECT_EQ(image.progList[1].words[1], 0x003A);
}

// gpasm's default (with an upper address record) and the plain 8-bit merged form.
INSTANTIATE_TEST_SUITE_P(Formats, PicAssemblerTest, ::testing::Values("-a inhx32", "-a inhx8m"),
                         [](const auto& info) { return std::string(info.param).substr(3); });

}  // namespace
}  // namespace vantrel
