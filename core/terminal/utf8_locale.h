#pragma once
// Whether the terminal takes UTF-8, as the locale settings of the environment say, read without the
// C library's locale tables (a program may be linked without them, or the machine may lack the
// locale the terminal's user names).

namespace dosing {

// The first of LC_ALL, LC_CTYPE and LANG that is set and not empty names the locale; it is UTF-8
// when its codeset (after the ".", up to any "@") is UTF-8 or utf8 in any case, or when the name
// is the codeset alone ("UTF-8", as some systems set LC_CTYPE). Nothing set is the C locale: not UTF-8.
bool LocaleNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The same, for this process's environment.
bool EnvironmentIsUtf8();

}  // namespace dosing
