// An exported HEX file read back by the program's own HEX reader (the one the
// firmware re-flash uses) gives the words.

#include <gtest/gtest.h>

#include "firmware/intel_hex.h"
#include "readout/word_export.h"
#include "readout_fixtures.h"

namespace vantrel {
namespace {

TEST(HexReadBackTest, TheProgramsReaderGivesTheWords) {
  // The reader ends a file at byte address E000: 7000 hex words go back whole.
  for (const std::size_t count : {0u, 1u, 8u, 9u, 1024u, 0x7000u}) {
    const FinishedRead read = fixtures::MadeUpRead(fixtures::MadeUpWords(count, 13), "67", 0x400);
    HexWords words;
    ASSERT_TRUE(doINHX8M(IntelHexText(read), words)) << count;
    EXPECT_EQ(words, read.words) << count;
  }
}

}  // namespace
}  // namespace vantrel
