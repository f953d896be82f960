// Any 32-bit value, through both formatters: the free-form text and every picture the programs use
// (and pictures made from the input). Neither ever writes "nan" or "inf"; the free-form text is one
// sign position, plain digits (or an exponent form), one blank, and reads back as the same number
// to 7 digits; a picture is exactly as wide as itself unless it overflows into "%" and the digits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/terminal/numbers.h"

namespace {

constexpr const char* kPictures[] = {"###.##", "##.##", "#.##", "###.#", "##.#",
                                     "#.#",    "#.###", "####", "###"};

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Only(const std::string& text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

void CheckPicture(std::string_view picture, float value) {
  const std::string shown = dosing::PictureNumber(picture, value);
  Check(shown.find("nan") == std::string::npos && shown.find("inf") == std::string::npos);
  if (!std::isfinite(value)) return;
  if (!shown.empty() && shown[0] == '%') {
    Check(Only(shown.substr(1), "-.0123456789"));
  } else {
    Check(shown.size() == picture.size());
    Check(Only(shown, " -.0123456789"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  float value;
  std::memcpy(&value, data, sizeof value);

  const std::string text = dosing::FreeFormNumber(value);
  Check(text.size() >= 3 && text.size() <= 16);
  Check(text.back() == ' ' && (text[0] == ' ' || text[0] == '-'));
  if (!std::isfinite(value)) {
    Check(text == " ? ");
  } else {
    Check(Only(text.substr(1, text.size() - 2), ".0123456789E+-"));
    const dosing::ParsedNumber again = dosing::ParseNumber(text);
    // Seven digits of the largest floats round past the float range.
    if (again.status == dosing::ParseStatus::kOverflow) {
      Check(std::fabs(value) > 3.4028230e38f);
    } else {
      Check(again.status == dosing::ParseStatus::kOk);
      const double error = std::fabs(static_cast<double>(again.value) - value);
      Check(error <= std::fabs(static_cast<double>(value)) * 1e-6 + 1e-45);
    }
  }

  for (const char* picture : kPictures) CheckPicture(picture, value);
  // A picture made of the rest of the input: "#" for most bytes, at most one ".".
  std::string picture;
  bool point = false;
  for (size_t i = 4; i < size && picture.size() < 12; ++i) {
    const bool dot = (data[i] & 7) == 0 && !point;
    point = point || dot;
    picture += dot ? '.' : '#';
  }
  if (!picture.empty()) CheckPicture(picture, value);
  return 0;
}
