#include <gtest/gtest.h>

#include "boardsim/demo_spice_rom.h"
#include "boardsim/flaky_bits.h"

namespace vantrel::boardsim {
namespace {

TEST(FlakyBitsTest, ReadsAddressMaskAndEvery) {
  std::vector<FlakyBits> flaky;
  EXPECT_FALSE(AddFlaky("0x1C10:0x41", flaky));
  EXPECT_FALSE(AddFlaky("16:512:3", flaky));
  EXPECT_EQ(flaky, (std::vector<FlakyBits>{{0x1C10, 0x41, 2}, {16, 0x200, 3}}));
}

TEST(FlakyBitsTest, RefusesWhatIsNoFlakyBit) {
  for (const char* text : {"", "0x10", "0x10:", ":0x41", "0x10:0", "0x10:0x400", "0x10:1:0", "0x10:1:x",
                           "0x1000000:1", "0x10:1:2:3", "a:1"}) {
    std::vector<FlakyBits> flaky;
    const std::optional<std::string> error = AddFlaky(text, flaky);
    ASSERT_TRUE(error) << text;
    EXPECT_NE(error->find("--flaky takes ADDR:MASK[:EVERY]"), std::string::npos) << *error;
    EXPECT_TRUE(flaky.empty()) << text;
  }
}

TEST(FlakyBitsTest, FlipsOnlyItsWordOnEveryNthRead) {
  const std::vector<FlakyBits> flaky = {{0x20, 0x041, 2}, {0x20, 0x200, 3}};
  const std::uint16_t word = 0x155;
  EXPECT_EQ(FlakyWord(flaky, 0x20, word, 1), word);
  EXPECT_EQ(FlakyWord(flaky, 0x20, word, 2), word ^ 0x041);
  EXPECT_EQ(FlakyWord(flaky, 0x20, word, 3), word ^ 0x200);
  EXPECT_EQ(FlakyWord(flaky, 0x20, word, 6), word ^ 0x241);
  EXPECT_EQ(FlakyWord(flaky, 0x21, word, 2), word);
}

TEST(DemoSpiceRomTest, EveryBlockHasASoundChecksum) {
  const std::vector<std::uint16_t> rom = DemoSpiceRom(3);
  ASSERT_EQ(rom.size(), 3 * kSpiceBlockWords);
  for (std::size_t block = 0; block < 3; ++block) {
    const std::vector<std::uint16_t> words(rom.begin() + static_cast<std::ptrdiff_t>(block * kSpiceBlockWords),
                                           rom.begin() + static_cast<std::ptrdiff_t>((block + 1) * kSpiceBlockWords));
    EXPECT_EQ(SpiceChecksum(words), kSoundSpiceChecksum) << "block " << block;
    for (const std::uint16_t word : words) ASSERT_LE(word, 0x3FF);
  }
  EXPECT_NE(std::vector<std::uint16_t>(rom.begin(), rom.begin() + 1024),
            std::vector<std::uint16_t>(rom.begin() + 1024, rom.begin() + 2048));
}

}  // namespace
}  // namespace vantrel::boardsim
