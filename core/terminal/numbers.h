#pragma once
// Numbers as the pharmacist reads and types them: free-form text, pictures, parsing, rounding.
// Every quantity is a 32-bit float, and these functions take and give float, except the fixed
// text and the exact reading, which are for the programs that compute in double.

#include <string>
#include <string_view>

namespace dosing {

// Free-form text: rounded to 7 significant digits, one sign position (blank or "-"), the digits in
// fixed notation with no leading zero before the point and no trailing zeros, then one blank.
// 70 -> " 70 ", 0.5 -> " .5 ", -0.5 -> "-.5 ", 0 -> " 0 ". Magnitudes below 0.01 or from 1E+07 up are
// written with an exponent (" 5E-03 ", " 1.234568E+07 "). A value that is not finite never reaches
// a screen; should one arrive it is written as " ? ".
std::string FreeFormNumber(float value);
// Guards the rule that no screen and no report shows a value that is not finite: how many such
// values have reached FreeFormNumber or PictureNumber so far. The programs refuse what would make
// one before it is shown, so this stays 0; the random-key test and the key-stream fuzzer check it.
int NonFiniteValuesShown();

// Picture text: "#" digit positions with at most one "." ("###.##", "#.###", "####"). The value is
// rounded to the picture's decimals (halves away from zero), the whole part right-aligned with a
// single 0 when it is zero, "-" directly before the first digit. When it does not fit: "%" followed
// by the rounded value with no blanks ("##.#" and 123.45 give "%123.5").
std::string PictureNumber(std::string_view picture, float value);

// The 7 significant decimal digits every number shown starts from: the float's exact value rounded
// to them, halves to even, as printf's "%.6e" gives them. digits holds exactly 7 ("1234568"), the
// first not 0 unless the value is 0; the value is d.dddddd times 10^exponent. For finite values.
// Starting from them, a float such as 0.01f (0.0099999998 in binary) reads as the .01 that was meant.
struct SignificantDigits {
  bool negative = false;
  char digits[7] = {};
  int exponent = 0;
};
SignificantDigits SevenSignificantDigits(float value);

// Fixed text, for the programs that compute in double: the value rounded to that many decimals
// (halves away from zero, scaled in double), every decimal written, a 0 before the point, and no
// "-" on a value that rounds to zero: 0.07168 to 4 gives "0.0717", -0.0001 to 2 gives "0.00".
// A value that is not finite is written and counted as FreeFormNumber writes and counts one.
std::string FixedNumber(double value, int decimals);
// The same without the fraction's trailing zeros, nor a point with nothing after it, as doses and
// times are written: 1 to 1 decimal gives "1", 2.50 to 2 gives "2.5".
std::string PlainNumber(double value, int decimals);

enum class ParseStatus { kOk, kRedo, kOverflow };
struct ParsedNumber {
  ParseStatus status;
  float value;  // 0 unless kOk
};
// A typed answer: blanks around, optional sign, digits with an optional point, optional exponent
// ("E" or "D", either case, optional sign and digits). An empty line is 0. Anything else is kRedo;
// a number beyond the float range is kOverflow.
ParsedNumber ParseNumber(std::string_view line);
// The same answer read in double, every digit typed kept (ParseNumber's float keeps about seven):
// for the programs that compute in double. What ParseNumber refuses or finds beyond the float range
// is refused here the same way.
struct ExactNumber {
  ParseStatus status;
  double value;  // 0 unless kOk
};
ExactNumber ParseExactNumber(std::string_view line);

// Rounding to whole numbers, tenths and hundredths: scaled in float, rounded halves away from zero,
// scaled back. Values too large for the scaled form to carry any fraction are returned unchanged.
float RoundWhole(float value);
float RoundTenths(float value);
float RoundHundredths(float value);

}  // namespace dosing
