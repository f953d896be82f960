#include "core/terminal/numbers.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace dosing {

namespace {
int g_nonFiniteShown = 0;
}  // namespace

int NonFiniteValuesShown() { return g_nonFiniteShown; }

namespace {

// What printf's "%.6e" gives, through to_chars: for what the integer way below cannot hold.
SignificantDigits ByToChars(float value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                 std::chars_format::scientific, 6);
  std::string_view text(buf, res.ptr - buf);  // "-1.234568e+07"
  SignificantDigits d;
  if (!text.empty() && text.front() == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  const auto e = text.find('e');
  int n = 0;
  for (char c : text.substr(0, e)) {
    if (c != '.' && n < 7) d.digits[n++] = c;
  }
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return d;
}

using Wide = unsigned __int128;

constexpr auto kPowersOfTen = [] {
  std::array<Wide, 39> powers{};  // 10^38 is the last below 2^128
  Wide p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// A float is m times 2^e with m below 2^24. Its value over 10^(exponent - 6), with the remainder,
// is worked out exactly in 128 bits for every magnitude from 1e-23 up (m times 10^30, the most
// that takes, and the largest float's m times 2^104 both stay below 2^128), and rounded to a whole
// number, halves to even: the 7 digits. That is what printf does with the exact value, at a
// fraction of to_chars' cost.
constexpr float kSmallestExact = 1e-23f;

}  // namespace

SignificantDigits SevenSignificantDigits(float value) {
  const float magnitude = std::fabs(value);
  if (!std::isfinite(value) || magnitude < kSmallestExact) return ByToChars(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 23);
  const std::uint32_t mantissa = biased == 0 ? (bits & 0x7fffff) : (bits & 0x7fffff) | 0x800000;
  const int binaryExponent = (biased == 0 ? 1 : biased) - 150;
  // The value lies in [2^top, 2^(top+1)), so its decimal exponent is floor(top log10 2) (78913 /
  // 2^18 is log10 2 closely enough for these exponents) or one more.
  const int top = 31 - std::countl_zero(mantissa) + binaryExponent;
  int exponent = (top * 78913) >> 18;
  // The value times 10^(6 - exponent): a whole part of 7 or 8 digits, and whether the rest past it
  // is more, exactly or less than a half (or nothing at all).
  std::uint64_t whole = 0;
  int rest = 0;  // the rest against a half: -1 below, 0 exactly, 1 above, and -2 for none at all
  auto measure = [&] {
    const int scale = 6 - exponent;
    if (binaryExponent <= 0 && binaryExponent >= -62 && scale >= 0 && scale <= 11) {
      // Most values shown (a few hundredths to a few million): m times 10^11 fits 64 bits, and
      // the divisor is a power of two.
      const std::uint64_t scaled =
          mantissa * static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(scale)]);
      const int shift = -binaryExponent;
      whole = scaled >> shift;
      const std::uint64_t below = shift == 0 ? 0 : scaled & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = shift == 0 ? 0 : std::uint64_t{1} << (shift - 1);
      rest = below == 0 ? -2 : below < half ? -1 : below == half ? 0 : 1;
    } else {
      Wide numerator = mantissa;
      Wide over = 1;
      if (binaryExponent > 0) numerator <<= binaryExponent;
      if (binaryExponent < 0) over <<= -binaryExponent;
      if (scale > 0) numerator *= kPowersOfTen[static_cast<std::size_t>(scale)];
      if (scale < 0) over *= kPowersOfTen[static_cast<std::size_t>(-scale)];
      const Wide remainder = numerator % over;
      whole = static_cast<std::uint64_t>(numerator / over);
      rest = remainder == 0 ? -2 : 2 * remainder < over ? -1 : 2 * remainder == over ? 0 : 1;
    }
  };
  measure();
  // Should the estimate have been one too many (the shifted product is a hair below log10 2):
  // once more with one less.
  if (whole < 1000000) {
    --exponent;
    measure();
  }
  if (whole >= 10000000) {
    // The exponent is one more: the last digit joins the rest.
    const int last = static_cast<int>(whole % 10);
    whole /= 10;
    ++exponent;
    rest = last > 5 || (last == 5 && rest != -2) ? 1 : last == 5 ? 0 : (last == 0 && rest == -2) ? -2 : -1;
  }
  // Halves go to the even digit.
  if (rest == 1 || (rest == 0 && (whole & 1) != 0)) ++whole;
  if (whole == 10000000) {  // 9999999.5 and up: one more digit before the point
    whole = 1000000;
    ++exponent;
  }
  SignificantDigits d;
  d.negative = std::signbit(value);
  auto n = static_cast<std::uint32_t>(whole);
  for (int i = 6; i >= 0; --i) {
    d.digits[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  d.exponent = exponent;
  return d;
}

namespace {

bool AllZero(const std::string& digits) { return digits.find_first_not_of('0') == std::string::npos; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scaled rounding in float. From 2^23 up a float carries no fraction, so there is nothing to round
// and the scaled value could only lose range.
float RoundScaled(float value, float scale) {
  const float scaled = value * scale;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 8388608.0f) return value;
  return std::round(scaled) / scale;
}

}  // namespace

std::string FreeFormNumber(float value) {
  if (!std::isfinite(value)) {
    ++g_nonFiniteShown;
    return " ? ";
  }
  const SignificantDigits d = SevenSignificantDigits(value);
  int used = 7;  // the digits up to the last that is not 0
  while (used > 0 && d.digits[used - 1] == '0') --used;
  if (used == 0) return " 0 ";

  // At most a sign, 7 digits, a point, 5 zeros after it or E+38, and the blank.
  char text[24];
  int n = 0;
  text[n++] = d.negative ? '-' : ' ';
  auto put = [&](const char* from, int count) {
    std::memcpy(text + n, from, static_cast<std::size_t>(count));
    n += count;
  };
  if (d.exponent < -2 || d.exponent >= 7) {
    text[n++] = d.digits[0];
    if (used > 1) {
      text[n++] = '.';
      put(d.digits + 1, used - 1);
    }
    const int mag = std::abs(d.exponent);
    text[n++] = 'E';
    text[n++] = d.exponent < 0 ? '-' : '+';
    text[n++] = static_cast<char>('0' + mag / 10);
    text[n++] = static_cast<char>('0' + mag % 10);
  } else if (d.exponent >= 0) {
    const int whole = d.exponent + 1;
    if (used <= whole) {
      put(d.digits, used);
      for (int i = used; i < whole; ++i) text[n++] = '0';
    } else {
      put(d.digits, whole);
      text[n++] = '.';
      put(d.digits + whole, used - whole);
    }
  } else {
    text[n++] = '.';
    for (int i = 0; i < -d.exponent - 1; ++i) text[n++] = '0';
    put(d.digits, used);
  }
  text[n++] = ' ';
  return std::string(text, static_cast<std::size_t>(n));
}

std::string PictureNumber(std::string_view picture, float value) {
  int wholePlaces = 0;
  int decimals = 0;
  bool point = false;
  for (char c : picture) {
    if (c == '.') {
      point = true;
    } else if (c == '#') {
      ++(point ? decimals : wholePlaces);
    }
  }
  if (!std::isfinite(value)) {
    ++g_nonFiniteShown;
    return "%?";
  }

  // Lay the 7 digits out around the point, with room for one digit past the last decimal kept.
  const SignificantDigits d = SevenSignificantDigits(value);
  std::string all(d.digits, sizeof d.digits);
  int pointAt = d.exponent + 1;
  if (pointAt < 0) {
    all.insert(0, -pointAt, '0');
    pointAt = 0;
  }
  const std::size_t needed = pointAt + decimals + 1;
  if (all.size() < needed) all.append(needed - all.size(), '0');

  // Round the magnitude in decimal, so halves go away from zero whatever the sign.
  std::string kept = all.substr(0, pointAt + decimals);
  if (all[pointAt + decimals] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept.insert(0, 1, '1');
    }
  }
  const std::string fraction = kept.substr(kept.size() - decimals);
  std::string whole = kept.substr(0, kept.size() - decimals);
  whole.erase(0, whole.find_first_not_of('0'));
  if (whole.empty() && wholePlaces > 0) whole.push_back('0');
  // A value that rounds to zero is shown without its minus.
  if (d.negative && !AllZero(kept)) whole.insert(0, 1, '-');

  std::string tail = point ? "." + fraction : "";
  if (static_cast<int>(whole.size()) > wholePlaces) {
    if (whole.empty() || whole == "-") whole += '0';
    return "%" + whole + tail;
  }
  return std::string(wholePlaces - whole.size(), ' ') + whole + tail;
}

std::string FixedNumber(double value, int decimals) {
  if (!std::isfinite(value)) return FreeFormNumber(static_cast<float>(value));
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;
  std::string s(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, rounded)), '\0');
  std::snprintf(s.data(), s.size() + 1, "%.*f", decimals, rounded);
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);  // no "-0.0"
  return s;
}

std::string PlainNumber(double value, int decimals) {
  std::string s = FixedNumber(value, decimals);
  if (std::isfinite(value) && s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

namespace {

// The typed answer in the form strtod reads, or kRedo. An empty answer is "0".
ParseStatus NormalNumber(std::string_view line, std::string& normal) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (line.empty()) {
    // One character appended rather than a literal assigned: GCC 12 warns falsely of an overlap
    // on the literal's copy (-Wrestrict) once the sanitizers are on.
    normal.clear();
    normal.push_back('0');
    return ParseStatus::kOk;
  }
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < line.size() ? line[k] : '\0'; };

  if (at(i) == '+' || at(i) == '-') normal += line[i++];
  int mantissaDigits = 0;
  for (; IsDigit(at(i)); ++i, ++mantissaDigits) normal += line[i];
  if (at(i) == '.') {
    normal += line[i++];
    for (; IsDigit(at(i)); ++i, ++mantissaDigits) normal += line[i];
  }
  if (mantissaDigits == 0) return ParseStatus::kRedo;

  const char e = at(i);
  if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
    ++i;
    std::string exponent = "e";
    if (at(i) == '+' || at(i) == '-') exponent += line[i++];
    int exponentDigits = 0;
    for (; IsDigit(at(i)); ++i, ++exponentDigits) exponent += line[i];
    // "1E" and "1E+" are 1: the exponent's digits may be left out.
    if (exponentDigits > 0) normal += exponent;
  }
  return i == line.size() ? ParseStatus::kOk : ParseStatus::kRedo;
}

// The point is always ".", whatever locale the terminal layer may have set.
locale_t CLocale() {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return cLocale;
}

}  // namespace

ParsedNumber ParseNumber(std::string_view line) {
  std::string normal;
  if (NormalNumber(line, normal) != ParseStatus::kOk) return {ParseStatus::kRedo, 0.0f};
  const float value = strtof_l(normal.c_str(), nullptr, CLocale());
  if (std::isinf(value)) return {ParseStatus::kOverflow, 0.0f};
  return {ParseStatus::kOk, value};
}

ExactNumber ParseExactNumber(std::string_view line) {
  std::string normal;
  if (NormalNumber(line, normal) != ParseStatus::kOk) return {ParseStatus::kRedo, 0.0};
  // The same answers overflow as in float, so every program refuses the same typed numbers.
  if (std::isinf(strtof_l(normal.c_str(), nullptr, CLocale()))) return {ParseStatus::kOverflow, 0.0};
  return {ParseStatus::kOk, strtod_l(normal.c_str(), nullptr, CLocale())};
}

float RoundWhole(float value) { return RoundScaled(value, 1.0f); }
float RoundTenths(float value) { return RoundScaled(value, 10.0f); }
float RoundHundredths(float value) { return RoundScaled(value, 100.0f); }

}  // namespace dosing
