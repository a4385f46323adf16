/*
 * Checks the decimal and flag parsers with parameterised tables, then BoolToStr. StrToIntDef must
 * accept only an optional sign followed by decimal digits within the 32-bit range, and return the
 * fallback for anything else. TryStrToBool accepts any such number, or the two words in any letter
 * case.
 */
#include "platform/conversions.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct IntCase {
  std::string_view text;
  std::int32_t expected;  // with the fallback 99
};

class StrToIntDefTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntDefTest, ConvertsDecimalTextOrFallsBack) {
  EXPECT_EQ(StrToIntDef(GetParam().text, 99), GetParam().expected);
}

// Any number of leading zeros is accepted; one past either end of the int32 range, spaces, an
// exponent, a hex prefix, a doubled sign or a non-ASCII byte gives the fallback.
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntDefTest, ::testing::Values(
    IntCase{"0", 0},
    IntCase{"007", 7},
    IntCase{"-5", -5},
    IntCase{"+5", 5},
    IntCase{"-0", 0},
    IntCase{"2147483647", 2147483647},
    IntCase{"-2147483648", -2147483647 - 1},
    IntCase{"00000000000000000000042", 42},
    IntCase{"2147483648", 99},
    IntCase{"-2147483649", 99},
    IntCase{"99999999999999999999", 99},
    IntCase{"", 99},
    IntCase{"-", 99},
    IntCase{"+", 99},
    IntCase{" 5", 99},
    IntCase{"5 ", 99},
    IntCase{"1e3", 99},
    IntCase{"0x10", 99},
    IntCase{"--5", 99},
    IntCase{"\xb5", 99}));

struct FlagCase {
  std::string_view text;
  std::optional<bool> expected;
};

class TryStrToBoolTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(TryStrToBoolTest, AcceptsNumbersAndTheTwoWords) {
  EXPECT_EQ(TryStrToBool(GetParam().text), GetParam().expected);
}

// Any number other than zero is true, even one too large for 32 bits; the words must match
// exactly, apart from case.
INSTANTIATE_TEST_SUITE_P(Cases, TryStrToBoolTest, ::testing::Values(
    FlagCase{"-1", true},
    FlagCase{"0", false},
    FlagCase{"5", true},
    FlagCase{"00", false},
    FlagCase{"-0", false},
    FlagCase{"99999999999999999999", true},
    FlagCase{"True", true},
    FlagCase{"TRUE", true},
    FlagCase{"tRuE", true},
    FlagCase{"False", false},
    FlagCase{"fALSE", false},
    FlagCase{"", std::nullopt},
    FlagCase{"yes", std::nullopt},
    FlagCase{"T", std::nullopt},
    FlagCase{" 1", std::nullopt},
    FlagCase{"True ", std::nullopt},
    FlagCase{"-", std::nullopt}));

// true is written as -1, and both outputs must parse back to the value they came from.
TEST(BoolToStrTest, WritesMinusOneAndZero) {
  EXPECT_STREQ(BoolToStr(true), "-1");
  EXPECT_STREQ(BoolToStr(false), "0");
  EXPECT_EQ(TryStrToBool(BoolToStr(true)), true);
  EXPECT_EQ(TryStrToBool(BoolToStr(false)), false);
}

}  // namespace
}  // namespace vantrel
