#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace dosing {

namespace {
int g_nonFiniteShown = 0;
}  // namespace

int NonFiniteValuesShown() { return g_nonFiniteShown; }

namespace {

// A value as the pharmacist sees it: 7 significant decimal digits d.dddddd times 10^exponent.
// Every number on a screen or a report starts from this form, so that a float such as 0.01f
// (0.0099999998 in binary) reads as the .01 that was meant.
struct Decimal {
  bool negative = false;
  std::string digits;  // exactly 7, the first non-zero unless the value is zero
  int exponent = 0;
};

Decimal SevenDigits(float value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                 std::chars_format::scientific, 6);
  std::string_view text(buf, res.ptr - buf);  // "-1.234568e+07"
  Decimal d;
  if (!text.empty() && text.front() == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  const auto e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return d;
}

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
  Decimal d = SevenDigits(value);
  if (AllZero(d.digits)) return " 0 ";
  d.digits.erase(d.digits.find_last_not_of('0') + 1);

  std::string text = d.negative ? "-" : " ";
  if (d.exponent < -2 || d.exponent >= 7) {
    text += d.digits[0];
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    const int mag = std::abs(d.exponent);
    text += d.exponent < 0 ? "E-" : "E+";
    if (mag < 10) text += '0';
    text += std::to_string(mag);
  } else if (d.exponent >= 0) {
    const std::size_t whole = d.exponent + 1;
    if (d.digits.size() <= whole) {
      text += d.digits + std::string(whole - d.digits.size(), '0');
    } else {
      text += d.digits.substr(0, whole) + "." + d.digits.substr(whole);
    }
  } else {
    text += "." + std::string(-d.exponent - 1, '0') + d.digits;
  }
  return text + " ";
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
  const Decimal d = SevenDigits(value);
  std::string all = d.digits;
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
  if (whole.empty() && wholePlaces > 0) whole = "0";
  // A value that rounds to zero is shown without its minus.
  if (d.negative && !AllZero(kept)) whole.insert(0, 1, '-');

  std::string tail = point ? "." + fraction : "";
  if (static_cast<int>(whole.size()) > wholePlaces) {
    if (whole.empty() || whole == "-") whole += '0';
    return "%" + whole + tail;
  }
  return std::string(wholePlaces - whole.size(), ' ') + whole + tail;
}

ParsedNumber ParseNumber(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (line.empty()) return {ParseStatus::kOk, 0.0f};

  const ParsedNumber redo{ParseStatus::kRedo, 0.0f};
  std::string normal;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < line.size() ? line[k] : '\0'; };

  if (at(i) == '+' || at(i) == '-') normal += line[i++];
  int mantissaDigits = 0;
  for (; IsDigit(at(i)); ++i, ++mantissaDigits) normal += line[i];
  if (at(i) == '.') {
    normal += line[i++];
    for (; IsDigit(at(i)); ++i, ++mantissaDigits) normal += line[i];
  }
  if (mantissaDigits == 0) return redo;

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
  if (i != line.size()) return redo;

  // The point is always ".", whatever locale the terminal layer may have set.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const float value = strtof_l(normal.c_str(), nullptr, cLocale);
  if (std::isinf(value)) return {ParseStatus::kOverflow, 0.0f};
  return {ParseStatus::kOk, value};
}

float RoundWhole(float value) { return RoundScaled(value, 1.0f); }
float RoundTenths(float value) { return RoundScaled(value, 10.0f); }
float RoundHundredths(float value) { return RoundScaled(value, 100.0f); }

}  // namespace dosing
