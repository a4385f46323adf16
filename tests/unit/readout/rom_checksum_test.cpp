/*
 * Checks RomChecksum against a bit-serial reference, and that a block finished by SolveLastWord
 * gives 078 while any single flipped bit changes it. Also checks which model names IsSpiceModel
 * accepts. ChecksumLines must write one line per 1024-word block of a read, at the read's
 * addresses. A short last block is padded with zero words.
 */
#include "readout/rom_checksum.h"

#include <gtest/gtest.h>

#include "readout_fixtures.h"

namespace vantrel {
namespace {

using fixtures::MadeUpRead;
using fixtures::MadeUpWords;
using fixtures::SoundBlock;

// The checksum as the chip's makers describe it, one bit at a time.
std::uint16_t BitByBit(const std::vector<std::uint16_t>& words) {
  // The register starts with all ten bits set (01777), so an empty input returns 01777, as the
  // test at the end of the next test checks.
  unsigned reg = 01777;
  for (const std::uint16_t word : words) {
    for (int bit = 0; bit < 10; ++bit) {
      // Takes each word's bits lowest first: the feedback is the register's low bit XOR the input
      // bit; the register shifts right, and 0x331 is XORed in when the feedback is 1.
      const unsigned feedback = (reg & 1) ^ ((word >> bit) & 1);
      reg >>= 1;
      if (feedback) reg ^= 0x331;
    }
  }
  return static_cast<std::uint16_t>(reg);
}

TEST(RomChecksumTest, AgreesWithTheBitByBitRule) {
  for (const std::uint32_t seed : {1u, 2u, 77u, 4096u}) {
    const std::vector<std::uint16_t> words = MadeUpWords(1024, seed);
    EXPECT_EQ(RomChecksum(words), BitByBit(words)) << "seed " << seed;
  }
  EXPECT_EQ(RomChecksum({}), 01777);
  EXPECT_EQ(RomChecksum(std::vector<std::uint16_t>(1024, 0x3FF)), BitByBit(std::vector<std::uint16_t>(1024, 0x3FF)));
}

// Each of the 10 × 1024 bits is flipped, checked and flipped back, so each check starts from the
// solved block.
TEST(RomChecksumTest, ASolvedBlockPassesAndEverySingleBitFlipFails) {
  for (const std::uint32_t seed : {5u, 1234u}) {
    std::vector<std::uint16_t> block = SoundBlock(seed);
    ASSERT_EQ(RomChecksum(block), 0x078);
    ASSERT_EQ(BitByBit(block), 0x078);
    for (std::size_t i = 0; i < block.size(); ++i) {
      for (int bit = 0; bit < 10; ++bit) {
        block[i] ^= static_cast<std::uint16_t>(1u << bit);
        ASSERT_NE(RomChecksum(block), 0x078) << "word " << i << " bit " << bit;
        block[i] ^= static_cast<std::uint16_t>(1u << bit);
      }
    }
  }
}

// SolveLastWord answers only for exactly 1023 words; 0, 1022 and 1024 words give no value.
TEST(RomChecksumTest, OnlyABlockOf1023WordsIsSolved) {
  for (const std::size_t count : {0u, 1022u, 1024u}) EXPECT_FALSE(SolveLastWord(MadeUpWords(count, 9)).has_value()) << count;
}

TEST(RomChecksumTest, SpiceModels) {
  // "33c" passes, so the match ignores case, while "33" and "33CC" fail, so the name must match in
  // full.
  for (const char* model : {"31E", "32E", "33E", "33C", "34C", "37E", "38E", "38C", "33c"}) EXPECT_TRUE(IsSpiceModel(model)) << model;
  for (const char* model : {"19C", "25", "29C", "67", "97", "", "33", "33CC"}) EXPECT_FALSE(IsSpiceModel(model)) << model;
}

std::string Hex3(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%03X", value);
  return text;
}

// From start 0x1000 the read holds a sound block (1000-13FF), a sound block with bit 9 of word 17
// flipped (1400-17FF) and 100 words (1800-1863).
TEST(RomChecksumTest, OneLinePerBlockAtTheReadsAddresses) {
  std::vector<std::uint16_t> words = SoundBlock(1);
  const std::vector<std::uint16_t> second = SoundBlock(2);
  words.insert(words.end(), second.begin(), second.end());
  words[1024 + 17] ^= 0x200;
  const std::vector<std::uint16_t> partial = MadeUpWords(100, 3);  // a short block: the rest counts as 0
  words.insert(words.end(), partial.begin(), partial.end());
  // The expected sums are taken straight from RomChecksum over the bad block, and over the short
  // block padded to 1024 zeros.
  const std::uint16_t bad = RomChecksum(std::span(words).subspan(1024, 1024));
  std::vector<std::uint16_t> padded = partial;
  padded.resize(1024, 0);
  const std::uint16_t partialSum = RomChecksum(padded);
  ASSERT_NE(partialSum, 0x078);

  EXPECT_EQ(ChecksumLines(MadeUpRead(words, "33C", 0x1000)),
            (TextList{"ROM checksum of 1820-2105 33C, words 1000-13FF: 078 OK",
                      "ROM checksum of 1820-2105 33C, words 1400-17FF: " + Hex3(bad) + " FAIL (a sound Spice ROM gives 078)",
                      "ROM checksum of 1820-2105 33C, words 1800-1863 (1864-1BFF taken as 0): " + Hex3(partialSum) +
                          " FAIL (a sound Spice ROM gives 078)",
                      ""}));
}

// A model that IsSpiceModel refuses, or a read with no words, gives one explaining line and the
// blank line.
TEST(RomChecksumTest, RefusesOtherModelsAndEmptyReads) {
  EXPECT_EQ(ChecksumLines(MadeUpRead(SoundBlock(1), "67")),
            (TextList{"ROM checksums exist only on the Spice models (31E, 32E, 33E, 33C, 34C, 37E, 38E, 38C)", ""}));
  EXPECT_EQ(ChecksumLines(MadeUpRead({}, "34C")), (TextList{"ROM checksum: the last read holds no words", ""}));
}

}  // namespace
}  // namespace vantrel
