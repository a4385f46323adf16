/*
 * Checks the text and number helpers: decimal and flag parsing, IntToHex and AppendHex against
 * fixed cases and snprintf, the hex parser StrToHexDef, the single-digit Hex2Decimal, and
 * BoolToYN.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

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

// Leading zeros of any length are accepted, while range overflow, surrounding spaces, an exponent,
// a hex prefix, a doubled sign or a non-ASCII byte gives the fallback 99.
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

// Zero in any spelling is false, any other number is true even beyond 32 bits, and the two words
// match in any case but with no extra characters.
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

TEST(BoolToStrTest, WritesMinusOneAndZero) {
  EXPECT_STREQ(BoolToStr(true), "-1");
  EXPECT_STREQ(BoolToStr(false), "0");
  EXPECT_EQ(TryStrToBool(BoolToStr(true)), true);
  EXPECT_EQ(TryStrToBool(BoolToStr(false)), false);
}

TEST(IntToHexTest, WritesUpperCaseDigitsWithLeadingZerosAndNeverCuts) {
  const std::tuple<std::uint32_t, int, std::string_view> cases[] = {
      {0, 0, "0"},        {0, 1, "0"},           {0, 3, "000"},     {0xA, 2, "0A"},
      {0x3FF, 3, "3FF"},  {0x12345, 4, "12345"}, {0xABC, -2, "ABC"}, {0xFFFFFFFF, 0, "FFFFFFFF"},
      {0xFFFFFFFF, 10, "00FFFFFFFF"},
  };
  // The digit count is a minimum width: shorter values are zero-padded, longer ones are written
  // whole, and zero or a negative count means no padding; AppendHex must add the same text after
  // what the line already holds.
  for (const auto& [value, digits, text] : cases) {
    EXPECT_EQ(IntToHex(value, digits), text) << value << " " << digits;
    std::string line = "400  ";
    AppendHex(line, value, digits);
    EXPECT_EQ(line, "400  " + std::string(text)) << value << " " << digits;
  }
}

TEST(IntToHexTest, WritesWhatPrintfWroteBeforeIt) {
  for (const std::uint32_t value : {0u, 1u, 0xFu, 0x10u, 0x3FFu, 0xFFFFu, 0x10000u, 0x7FFFFFFFu, 0x80000000u}) {
    for (int digits = 0; digits <= 9; ++digits) {
      char expected[16];
      // snprintf with %0*X is the reference for widths 0 through 9, over values from 0 up to
      // 0x80000000.
      std::snprintf(expected, sizeof expected, "%0*X", digits, static_cast<unsigned>(value));
      EXPECT_EQ(IntToHex(value, digits), expected);
    }
  }
}

struct HexCase {
  std::string_view text;
  std::int32_t fallback;
  std::int32_t expected;
};

class StrToHexDefTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(StrToHexDefTest, ReadsHexadecimalWithThirtyTwoBitWrapAround) {
  EXPECT_EQ(StrToHexDef(GetParam().text, GetParam().fallback), GetParam().expected);
}

// Digits of either case are summed in 32 bits: 80000000 reads as INT32_MIN and FFFFFFFF as -1, and
// each digit past the eighth pushes the top one out, so FFFFFFFFFFFFFFFF1 keeps FFFFFFF1, which is
// -15. Any sign, space, $, 0x or non-hex character gives the fallback.
INSTANTIATE_TEST_SUITE_P(Cases, StrToHexDefTest, ::testing::Values(
    HexCase{"1ffff", -1, 131071},
    HexCase{"1FFFF", -1, 131071},
    HexCase{"0", -1, 0},
    HexCase{"3FF", -1, 1023},
    HexCase{"000010", -1, 16},
    HexCase{"", 7, 7},
    HexCase{"12G", 7, 7},
    HexCase{"G12", 7, 7},
    HexCase{" 10", -1, -1},
    HexCase{"10 ", -1, -1},
    HexCase{"$10", -1, -1},
    HexCase{"0x10", -1, -1},
    HexCase{"-1", 5, 5},
    HexCase{"7FFFFFFF", -1, 2147483647},
    HexCase{"80000000", 0, -2147483647 - 1},
    HexCase{"FFFFFFFF", 0, -1},
    HexCase{"100000000", -1, 0},           // a ninth digit adds nothing
    HexCase{"123456789", -1, 0x23456789},
    HexCase{"FFFFFFFFFFFFFFFF1", -1, -15}));

TEST(Hex2DecimalTest, ValuesTheFirstCharacterOnly) {
  const std::pair<std::string_view, int> cases[] = {
      {"0", 0}, {"9", 9}, {"A", 10}, {"F", 15}, {"a", 10}, {"f", 15}, {"Fz", 15},
      {"G", -1}, {"g", -1}, {"", -1}, {" ", -1}, {"/", -1}, {":", -1}, {"@", -1}, {"`", -1},
  };
  // Only the first character is read; the characters just outside 0-9, A-F and a-f in ASCII order,
  // empty text and a space all give -1.
  for (const auto& [text, value] : cases) EXPECT_EQ(Hex2Decimal(text), value) << '"' << text << '"';
}

TEST(BoolToYNTest, WritesYOrN) {
  // Each flag is written as a single capital letter.
  EXPECT_EQ(BoolToYN(true), "Y");
  EXPECT_EQ(BoolToYN(false), "N");
}

}  // namespace
}  // namespace vantrel
