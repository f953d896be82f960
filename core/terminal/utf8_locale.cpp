/*
 * Settles UTF-8 or not from the first locale setting that is neither null nor empty; the later
 * ones are then not looked at, even when the answer is no.
 */
#include "core/terminal/utf8_locale.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace dosing {

namespace {

bool IsUtf8Codeset(std::string_view codeset) {
  std::string lower(codeset);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == "utf-8" || lower == "utf8";
}

}  // namespace

bool LocaleNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* setting : {lcAll, lcCtype, lang}) {
    if (setting == nullptr || *setting == '\0') continue;
    std::string_view name = setting;
    // Without an @, find gives npos and substr keeps the whole name.
    name = name.substr(0, name.find('@'));
    const size_t dot = name.find('.');
    return IsUtf8Codeset(dot == std::string_view::npos ? name : name.substr(dot + 1));
  }
  return false;
}

bool EnvironmentIsUtf8() {
  return LocaleNamesUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace dosing
