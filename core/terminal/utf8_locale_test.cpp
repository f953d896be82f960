#include "core/terminal/utf8_locale.h"

#include <gtest/gtest.h>

#include "tests/support.h"

namespace dosing {
namespace {

TEST(Utf8LocaleTest, TheFirstSettingThatIsSetDecides) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false},                  // nothing set: the C locale
      {nullptr, nullptr, "C.UTF-8", true},
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "de_AT.utf8", true},               // Debian's spelling, and a locale perhaps not installed
      {nullptr, nullptr, "cs_CZ.Utf-8@euro", true},         // a modifier after the codeset
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, "en_US", false},                   // no codeset: the language's own, not UTF-8
      {nullptr, nullptr, "ja_JP.eucJP", false},
      {nullptr, nullptr, "en_US.UTF-16", false},
      {nullptr, nullptr, "de_DE.ISO-8859-1@utf8", false},  // a modifier is not a codeset
      {nullptr, "UTF-8", nullptr, true},                    // the codeset alone, as some systems set it
      {nullptr, "C", "en_US.UTF-8", false},                 // LC_CTYPE before LANG
      {nullptr, "en_US.UTF-8", "C", true},
      {"C", "en_US.UTF-8", "en_US.UTF-8", false},           // LC_ALL before both
      {"en_GB.UTF-8", "C", "C", true},
      {"", "", "fr_FR.UTF-8", true},                        // set but empty counts as not set
      {"", "C", "fr_FR.UTF-8", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleNamesUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(Utf8LocaleTest, ReadsThisProcessesEnvironment) {
  const testing::SavedSetting all("LC_ALL"), ctype("LC_CTYPE"), lang("LANG");
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  setenv("LANG", "xx_YY.UTF-8", 1);
  EXPECT_TRUE(EnvironmentIsUtf8());
  setenv("LC_ALL", "C", 1);
  EXPECT_FALSE(EnvironmentIsUtf8());
}

}  // namespace
}  // namespace dosing
