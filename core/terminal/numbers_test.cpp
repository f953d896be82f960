/*
 * Checks how numbers are written, parsed and rounded, by comparing exact texts, values and
 * statuses. Most tests are tables: a loop hands each row to the function under test and adds the
 * input to the failure message. The seven-digit conversion has no table but a second
 * implementation to agree with, built on to_chars, and both results are turned into one string so
 * that sign, digits and exponent are compared together. The tests share one piece of state, the
 * running count of non-finite values shown, which is why the test of that count measures a
 * difference.
 */
#include "core/terminal/numbers.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace dosing {
namespace {

// Fixed notation covers decimal exponents from -2 to 6 after rounding to seven digits.
// 0.0099999998f would have exponent -3 by its binary value, but its digits round to 1000000 with
// exponent -2, so it is written as .01 and not with an E.
TEST(FreeFormNumberTest, FixedNotation) {
  struct Case {
    float value;
    const char* want;
  };
  const Case cases[] = {
      {95.25f, " 95.25 "},     {0.08f, " .08 "},         {-0.5f, "-.5 "},
      {70.0f, " 70 "},         {2.6f, " 2.6 "},          {-5.0f, "-5 "},
      {0.0f, " 0 "},           {-0.0f, " 0 "},           {0.1098612f, " .1098612 "},
      {16.278f, " 16.278 "},   {0.27f, " .27 "},         {0.1f, " .1 "},
      {100.0f, " 100 "},       {1500.0f, " 1500 "},      {1.0f / 3.0f, " .3333333 "},
      {-2.0f / 3.0f, "-.6666667 "},
      {1234567.8f, " 1234568 "},  // rounded to 7 significant digits
      {9999999.0f, " 9999999 "},  {0.01f, " .01 "},      {-0.0123f, "-.0123 "},
      {0.0099999998f, " .01 "},   // already .01 once rounded to 7 digits
      {999999.94f, " 999999.9 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeFormNumber(c.value), c.want) << c.value;
}

TEST(FreeFormNumberTest, ExponentForm) {
  struct Case {
    float value;
    const char* want;
  };
  // The rows sit on both sides of the switch to exponents. 99999999.0f is already 100000000 as a
  // float, since floats of that size are 8 apart, so a single digit and E+08 remain.
  const Case cases[] = {
      {0.005f, " 5E-03 "},          {0.0012345f, " 1.2345E-03 "}, {-0.00999f, "-9.99E-03 "},
      {1e7f, " 1E+07 "},            {12345678.0f, " 1.234568E+07 "},
      {-1.5e7f, "-1.5E+07 "},       {99999999.0f, " 1E+08 "},     {3.4e38f, " 3.4E+38 "},
      {1e-30f, " 1E-30 "},          {FLT_TRUE_MIN, " 1.401298E-45 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeFormNumber(c.value), c.want) << c.value;
}

// Each of these calls also raises the process-wide count, which is not reset afterwards.
TEST(FreeFormNumberTest, NotFiniteIsMarked) {
  EXPECT_EQ(FreeFormNumber(std::numeric_limits<float>::quiet_NaN()), " ? ");
  EXPECT_EQ(FreeFormNumber(std::numeric_limits<float>::infinity()), " ? ");
  EXPECT_EQ(FreeFormNumber(-std::numeric_limits<float>::infinity()), " ? ");
}

// What printf's "%.6e" makes of the float's exact value, read back into digits and exponent.
SignificantDigits AsPrintfGivesThem(float value) {
  char buf[32];
  // Widening to double is exact, so these are the digits of the float itself. Six decimals after
  // the leading digit make seven, and the longest text, such as "-1.401298e-45", fits the buffer
  // easily.
  const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::scientific, 6);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  SignificantDigits d;
  if (text.front() == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  const auto e = text.find('e');
  int n = 0;
  for (const char c : text.substr(0, e)) {
    // There is no bound on n here: a finite value gives exactly seven characters besides the
    // point, which fill digits. Callers must therefore pass finite values only.
    if (c != '.') d.digits[n++] = c;
  }
  // atoi needs a terminated string, which a string_view does not promise, hence the copy. It reads
  // "+07" as 7 and "-45" as -45.
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return d;
}

std::string Shown(const SignificantDigits& d) {
  // digits has no terminating zero, so its length is given. The sign is always written, which
  // keeps -0.0 distinct from 0.0.
  return std::string(d.negative ? "-" : "+") + std::string(d.digits, 7) + "e" + std::to_string(d.exponent);
}

// Every number shown starts from the float's 7 significant digits, worked out in integers. They
// must be printf's for every float (checked so once over all 2^32); here over a spread of bit
// patterns through the whole range, every float around the halves that round to even, and the
// edges of the integer way (the smallest value it takes, the largest float, the subnormals).
TEST(SevenSignificantDigitsTest, AreWhatPrintfGivesForTheExactValue) {
  auto check = [](float value) {
    // Patterns with all exponent bits set are infinities and NaNs, which have no seven digits to
    // compare.
    if (!std::isfinite(value)) return;
    EXPECT_EQ(Shown(SevenSignificantDigits(value)), Shown(AsPrintfGivesThem(value))) << value;
  };
  // The counter has 64 bits because a 32-bit one would wrap and never reach 2^32. The step is one
  // less than 2^13, so the low mantissa bits change as well; a step of 8192 would leave them zero
  // throughout.
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 8191) {
    float value = 0;
    const auto pattern = static_cast<std::uint32_t>(bits);
    std::memcpy(&value, &pattern, sizeof value);
    check(value);
  }
  for (const float tie : {1234567.5f, 1234568.5f, 9999999.5f, 999999.75f, 0.125f, 2.5f, 1e-23f, 1e-24f,
                          FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 8388607.5f, 16777216.0f}) {
    float value = tie;
    // Going 64 floats down and then checking 128 upward covers both sides of the starting value.
    // At the ends nextafter stays put: at 0 on the way down, and at FLT_MAX on the way up, so
    // infinity is never reached.
    for (int i = 0; i < 64; ++i) value = std::nextafter(value, 0.0f);
    for (int i = 0; i < 128; ++i) {
      check(value);
      check(-value);
      value = std::nextafter(value, FLT_MAX);
    }
  }
  EXPECT_EQ(Shown(SevenSignificantDigits(1234567.5f)), "+1234568e6");  // the half rounds to even
  EXPECT_EQ(Shown(SevenSignificantDigits(1234568.5f)), "+1234568e6");
  EXPECT_EQ(Shown(SevenSignificantDigits(9999999.5f)), "+1000000e7");  // a digit more
  EXPECT_EQ(Shown(SevenSignificantDigits(0.0f)), "+0000000e0");
  // The digits keep the sign of a negative zero; FreeFormNumber drops it later, when it finds no
  // digit other than 0.
  EXPECT_EQ(Shown(SevenSignificantDigits(-0.0f)), "-0000000e0");
}

// Pictures round the seven digits, not the binary value. 1.005f is stored slightly below 1.005,
// yet its digits are 1005000, so two decimals give 1.01 where rounding the stored value would give
// 1.00.
TEST(PictureNumberTest, Fits) {
  struct Case {
    const char* picture;
    float value;
    const char* want;
  };
  const Case cases[] = {
      {"###.##", 95.254f, " 95.25"}, {"###.#", 0.0f, "  0.0"},    {"####", 1234.5f, "1235"},
      {"#.###", 0.1234f, "0.123"},   {"##.#", 0.5f, " 0.5"},      {"#.##", 1.005f, "1.01"},
      {"##.##", 2.675f, " 2.68"},    {"###.#", 17.25f, " 17.3"},  {"####", 0.4f, "   0"},
      {"###", 72.5f, " 73"},         {"#.#", 9.94f, "9.9"},       {"###.##", 0.004f, "  0.00"},
      {"##.#", 9.96f, "10.0"},  // the carry makes a second whole digit, which still fits
      {"###.##", 1e-30f, "  0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureNumber(c.picture, c.value), c.want) << c.picture << " " << c.value;
  }
}

TEST(PictureNumberTest, NegativeValues) {
  struct Case {
    const char* picture;
    float value;
    const char* want;
  };
  // With "###", -0.5f keeps no digits before the rounding digit 5, so the carry creates the 1 and
  // the sign is added after it: " -1".
  const Case cases[] = {
      {"###.#", -5.25f, " -5.3"},   // halves away from zero
      {"###.##", -0.5f, " -0.50"},  {"####", -123.0f, "-123"},  {"###", -0.5f, " -1"},
      {"###.##", -0.004f, "  0.00"},  // rounds to zero: no minus
      {"###", -0.4f, "  0"},
      {"##.#", -12.3f, "%-12.3"},  // the sign takes one of the whole places
      {"#.#", -0.5f, "%-0.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureNumber(c.picture, c.value), c.want) << c.picture << " " << c.value;
  }
}

TEST(PictureNumberTest, OverflowShowsPercentAndWholeValue) {
  struct Case {
    const char* picture;
    float value;
    const char* want;
  };
  // For 99.995f in "##.##" the kept digits 9999 are followed by a 5. The carry runs through every
  // 9 and puts a 1 in front, giving 100.00, whose three whole digits exceed the two places.
  const Case cases[] = {
      {"###", 1234.0f, "%1234"},      {"##.#", 123.45f, "%123.5"},  {"##.##", 99.995f, "%100.00"},
      {"###", 999.5f, "%1000"},       {"#.##", 12.0f, "%12.00"},
      {"####", 1e20f, "%100000000000000000000"},  // 7 significant digits, then zeros
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureNumber(c.picture, c.value), c.want) << c.picture << " " << c.value;
  }
}

TEST(PictureNumberTest, FieldIsAsWideAsPictureWhenItFits) {
  const char* pictures[] = {"###.##", "##.##", "#.##", "###.#", "##.#", "#.#", "#.###", "####", "###"};
  const float values[] = {0.0f, 0.25f, 1.0f, 7.777f, -3.3f};
  for (const char* p : pictures) {
    for (float v : values) {
      const std::string text = PictureNumber(p, v);
      ASSERT_FALSE(text.empty());
      // Texts with "%" are left out because they are longer than the picture: -3.3f in "#.##"
      // gives "%-3.30".
      if (text[0] != '%') {
        EXPECT_EQ(text.size(), std::string(p).size()) << p << " " << v;
      }
    }
  }
}

TEST(ParseNumberTest, Accepted) {
  struct Case {
    const char* line;
    float want;
  };
  // A D exponent is rewritten with e before strtof sees it, so "2D-1" is read as "2e-1". Equality
  // can be exact because the parsed text and the literal round to the same float.
  const Case cases[] = {
      {"", 0.0f},       {"   ", 0.0f},     {" 7 ", 7.0f},     {"\t7\t", 7.0f},  {"1.5E2", 150.0f},
      {"1.5e2", 150.0f}, {"2D-1", 0.2f},   {"2d+1", 20.0f},   {"-.5", -0.5f},   {"+3", 3.0f},
      {"1e", 1.0f},     {"1E+", 1.0f},     {"5.", 5.0f},      {".25", 0.25f},   {"0072", 72.0f},
      {"95.254", 95.254f}, {"1e-50", 0.0f},  // too small to hold is zero, not an error
      {"3.4e38", 3.4e38f}, {"-1.2345678E+07", -12345678.0f},
  };
  for (const auto& c : cases) {
    const ParsedNumber got = ParseNumber(c.line);
    EXPECT_EQ(got.status, ParseStatus::kOk) << '"' << c.line << '"';
    EXPECT_EQ(got.value, c.want) << '"' << c.line << '"';
  }
}

TEST(ParseNumberTest, Redo) {
  // strtof alone would take "inf", "nan" and "0x10". They are refused because the line is first
  // matched by hand: the first two have no mantissa digit, and the last stops at x with characters
  // left over.
  const char* lines[] = {"abc", "1,2", ". ",  ".",   "-",    "+",  "--1", "+-1", "1 2",
                         "1.2.3", "e5",  "1e5e", "1e2.5", "1x", "$5", "1E 2", "- 1", "inf", "nan",
                         "0x10"};
  for (const char* line : lines) {
    const ParsedNumber got = ParseNumber(line);
    EXPECT_EQ(got.status, ParseStatus::kRedo) << '"' << line << '"';
    EXPECT_EQ(got.value, 0.0f) << '"' << line << '"';
  }
}

TEST(ParseNumberTest, Overflow) {
  const char* lines[] = {"1e39", "-1e39", "1D40", "4e38", "999999999999999999999999999999999999999999"};
  for (const char* line : lines) {
    const ParsedNumber got = ParseNumber(line);
    EXPECT_EQ(got.status, ParseStatus::kOverflow) << '"' << line << '"';
    EXPECT_EQ(got.value, 0.0f) << '"' << line << '"';
  }
  // The largest float must still be accepted; this text lies slightly below it but rounds to it.
  EXPECT_EQ(ParseNumber("3.4028234e38").value, FLT_MAX);
}

TEST(ParseNumberTest, ExactKeepsEveryDigitAndRefusesAsTheFloatReadingDoes) {
  struct Case {
    const char* line;
    double want;
  };
  const Case cases[] = {{"", 0.0}, {" 176.000001 ", 176.000001}, {"0.8", 0.8}, {"1D-40", 1e-40},
                        {"-12345678.9", -12345678.9}, {"3.4e38", 3.4e38}};
  for (const auto& c : cases) {
    const ExactNumber got = ParseExactNumber(c.line);
    EXPECT_EQ(got.status, ParseStatus::kOk) << '"' << c.line << '"';
    EXPECT_EQ(got.value, c.want) << '"' << c.line << '"';
  }
  // "4e38" fits a double easily, but both readings test for overflow in float, so the statuses
  // agree.
  for (const char* line : {"abc", "1e2.5", "", "4e38", "1e39", "0x10"}) {
    EXPECT_EQ(ParseExactNumber(line).status, ParseNumber(line).status) << '"' << line << '"';
  }
}

TEST(FixedNumberTest, RoundedHalvesAwayFromZeroWithOrWithoutTrailingZeros) {
  struct Case {
    double value;
    int decimals;
    const char* fixed;
    const char* plain;
  };
  // Scaling and rounding come before printing, since printf would send exact halves to even: 0.125
  // to 2 becomes 12.5, then 13, then 0.13, not 0.12. Zeros are stripped only when there is a
  // point, so 1500 to 0 decimals does not shrink to 15.
  const Case cases[] = {
      {72.5, 0, "73", "73"},   {-72.5, 0, "-73", "-73"}, {0.125, 2, "0.13", "0.13"},
      {2.5, 1, "2.5", "2.5"},  {1, 1, "1.0", "1"},       {-0.0001, 2, "0.00", "0"},
      {1500, 0, "1500", "1500"}, {0.0716805, 4, "0.0717", "0.0717"}, {2.50, 2, "2.50", "2.5"},
      // Every digit of a double, past the seven the float forms keep.
      {123456789.125, 2, "123456789.13", "123456789.13"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedNumber(c.value, c.decimals), c.fixed) << c.value;
    EXPECT_EQ(PlainNumber(c.value, c.decimals), c.plain) << c.value;
  }
}

TEST(FixedNumberTest, NotFiniteIsMarkedAndCounted) {
  // Earlier tests in the same process may have raised the count, so only the increase is checked.
  // PlainNumber goes through FixedNumber to FreeFormNumber, so each call counts once.
  const int before = NonFiniteValuesShown();
  EXPECT_EQ(FixedNumber(std::numeric_limits<double>::quiet_NaN(), 2), " ? ");
  EXPECT_EQ(PlainNumber(std::numeric_limits<double>::infinity(), 0), " ? ");
  EXPECT_EQ(NonFiniteValuesShown(), before + 2);
}

TEST(RoundingTest, HalvesAwayFromZero) {
  struct Case {
    float (*round)(float);
    float value, want;
  };
  // 17.25f scaled by 10 is exactly 172.5, which rounds to 173 and scales back to 17.3f; the
  // negative row mirrors it.
  const Case cases[] = {
      {RoundWhole, 72.5f, 73.0f},        {RoundWhole, -2.5f, -3.0f},
      {RoundWhole, 2.4999998f, 2.0f},    {RoundWhole, 0.5f, 1.0f},
      {RoundTenths, 17.5f, 17.5f},       {RoundTenths, 17.25f, 17.3f},
      {RoundTenths, -17.25f, -17.3f},    {RoundTenths, 0.04f, 0.0f},
      {RoundHundredths, 95.254f, 95.25f}, {RoundHundredths, 0.125f, 0.13f},
      {RoundHundredths, -0.125f, -0.13f}, {RoundHundredths, 12.0f, 12.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(c.round(c.value), c.want) << c.value;
}

TEST(RoundingTest, ValuesWithoutFractionToCarryAreUnchanged) {
  struct Case {
    float (*round)(float);
    float value;
  };
  const Case cases[] = {
      {RoundWhole, 1e10f},       {RoundWhole, -3e38f},     {RoundTenths, 1e7f},
      {RoundHundredths, 1e6f},  // 1e8 once scaled: past 2^23
      // Scaled past 2^23 the product is itself rounded, so scaling back would move the value.
      {RoundTenths, 838861.0625f},  {RoundHundredths, 83887.015625f},
      {RoundHundredths, 3e38f},  // scaling would overflow
      {RoundHundredths, -3e38f}, {RoundWhole, std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.round(c.value), c.value) << c.value;
  // NaN is not equal even to itself, so it cannot be a row in the table above.
  EXPECT_TRUE(std::isnan(RoundTenths(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(RoundWhole(8388607.5f), 8388608.0f);  // just below 2^23 it still rounds
}

}  // namespace
}  // namespace dosing
