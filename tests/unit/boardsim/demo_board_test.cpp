// The chips the run command's simulator serves for the demo catalogue: each
// demo definition finds an image of exactly its size at its address, one
// image differs from its comparison data in a few words, and the RAM test
// fails a register of one definition's bank only.
#if defined(VANTREL_SOURCE_DIR)

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "boardsim/command_line.h"
#include "boardsim/rom_image_file.h"
#include "catalogue/definition_line.h"

namespace vantrel::boardsim {
namespace {

// The file compiles only when the build defines VANTREL_SOURCE_DIR, which roots every data path
// used here.
const std::filesystem::path kRoot = VANTREL_SOURCE_DIR;

// Returns only the first line of the file, which is where the definition record sits.
std::string FirstLine(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

TEST(DemoBoardTest, EveryDemoDefinitionReadsItsOwnChipAndOneRamTestFails) {
  std::vector<std::string> arguments{"--folder", "."};
  std::ifstream options(kRoot / "data/demo_board/options");
  // Each line of the options file is one argument; in lines containing "=data/", the part after
  // the first "=" is joined to the source root so the data path resolves from any working folder.
  for (std::string line; std::getline(options, line);) {
    arguments.push_back(line.find("=data/") != std::string::npos
                            ? line.substr(0, line.find('=') + 1) + (kRoot / line.substr(line.find('=') + 1)).string()
                            : line);
  }
  ProgramOptions parsed;
  ASSERT_EQ(ParseCommandLine(arguments, parsed), std::nullopt);
  std::vector<RomImage> images;
  for (const auto& rom : parsed.romFiles) {
    // One ROM file can yield several images, and all of them are pooled for the lookups below.
    for (RomImage& image : LoadRomImages(rom.start, rom.path)) images.push_back(std::move(image));
  }

  int failingBanks = 0;
  int passingBanks = 0;
  std::vector<std::vector<std::uint16_t>> chips;  // the words each definition reads
  for (const auto& entry : std::filesystem::directory_iterator(kRoot / "data/demo_catalogue")) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".rdf.txt")) continue;
    SCOPED_TRACE(name);
    const DefinitionRecord record = DefinitionOfLine(FirstLine(entry.path()));
    const int start = record.romStart.Value();
    const int size = record.romSize.Value();
    std::size_t offset = 0;
    // The lookup gets the low 12 bits of the start and whether the start lies above 0xFFFF; offset
    // receives where the definition's words begin inside the image.
    const RomImage* image = FindRomImage(images, static_cast<std::uint16_t>(start & 0xFFF), start > 0xFFFF, offset);
    ASSERT_NE(image, nullptr);
    // From offset, the image must hold exactly the definition's size in words.
    EXPECT_EQ(image->words.size() - offset, static_cast<std::size_t>(size)) << "the board would overrun the stop";
    const std::vector<std::uint16_t> words(image->words.begin() + static_cast<std::ptrdiff_t>(offset),
                                           image->words.end());
    // No two demo definitions may read the same words.
    EXPECT_EQ(std::count(chips.begin(), chips.end(), words), 0) << "another demo chip reads the same words";
    chips.push_back(words);

    // When a comparison file exists, it is laid against the image from offset, and either no words
    // or two to five words must differ.
    const std::filesystem::path reference = kRoot / "data/demo_catalogue" / (CalcIdModel(record, bHyphen) + ".hfl.txt");
    if (std::filesystem::exists(reference)) {
      const std::vector<std::uint16_t> words = LoadRomImage(0, reference.string()).words;
      std::size_t differing = 0;
      for (std::size_t i = 0; i < words.size(); ++i) differing += words[i] != image->words[offset + i];
      EXPECT_TRUE(differing == 0 || (differing >= 2 && differing <= 5)) << differing;
    }
    if (record.ramSize.Value() > 0) {
      // Rounds the RAM start down to its bank of 16 registers; 0x23 gives 0x20, which covers 0x20
      // to 0x2F.
      const int bank = record.ramStart.Value() / 16 * 16;
      bool fails = false;
      for (int reg : parsed.board.failingRegisters) fails |= reg >= bank && reg < bank + 16;
      ++(fails ? failingBanks : passingBanks);
    }
  }
  // Exactly one bank holds a failing register, and at least one other RAM bank passes.
  EXPECT_EQ(failingBanks, 1);
  EXPECT_GE(passingBanks, 1);
}

}  // namespace
}  // namespace vantrel::boardsim

#endif
