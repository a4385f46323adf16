/*
 * Checks that ReadHistory keeps the latest read and the one before it only while both share a
 * definition. A read of another model, or of the same model at another ROM start, leaves Previous
 * empty until the next read of that definition.
 */
#include "readout/read_history.h"

#include <gtest/gtest.h>

#include "readout_fixtures.h"

namespace vantrel {
namespace {

using fixtures::MadeUpRead;

TEST(ReadHistoryTest, KeepsTheLastTwoReadsOfEachDefinition) {
  ReadHistory history;
  EXPECT_EQ(history.Last(), nullptr);
  EXPECT_EQ(history.Previous(), nullptr);

  FinishedRead a1 = MadeUpRead({1, 1}, "33C");
  FinishedRead a2 = MadeUpRead({2, 2}, "33C");
  FinishedRead a3 = MadeUpRead({3, 3}, "33C");
  FinishedRead b1 = MadeUpRead({9, 9}, "67");
  FinishedRead aMoved = MadeUpRead({5, 5}, "33C", 0x400);  // the definition edited to another start

  history.Record(a1);
  EXPECT_EQ(history.Last()->words, a1.words);
  EXPECT_EQ(history.Previous(), nullptr);
  history.Record(a2);
  EXPECT_EQ(history.Previous()->words, a1.words);
  // b1 is of model 67, so after it the 33C read a2 no longer counts as its Previous.
  history.Record(b1);
  EXPECT_EQ(history.Last()->words, b1.words);
  EXPECT_EQ(history.Previous(), nullptr);
  history.Record(a3);
  EXPECT_EQ(history.Last()->words, a3.words);
  EXPECT_EQ(history.Previous()->words, a2.words);
  // Same model as a3, but ROM start 0x400 instead of 0, so it is taken as another definition and
  // a3 is not its Previous.
  history.Record(aMoved);
  EXPECT_EQ(history.Previous(), nullptr);
}

}  // namespace
}  // namespace vantrel
