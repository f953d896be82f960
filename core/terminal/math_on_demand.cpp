// The C library's mathematics (libm) loaded when a program first calculates, not at its start:
// a program's first screen needs none of it, so no start maps it. Linked into the programs only
// (dosing_program, with the C++ runtime linked in): each function the programs' code calls is
// defined here and hands its arguments to libm's own, found once, so every figure is libm's to the
// last bit. A libm function the code comes to call that is not here brings libm back to the start
// (the linker takes it for the call), and the test of what a program maps at its first screen says
// so.

#include <fenv.h>
#include <gnu/lib-names.h>
#include <math.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/terminal/shared_library.h"

namespace {

// libm ships with the C library itself, so it fails to load only on a broken system; there is no
// figure to give then, so the program ends by SIGABRT, whose handler gives the terminal back.
void* Entry(const char* name) {
  static dosing::SharedLibrary libm(LIBM_SO);
  void* entry = nullptr;
  libm.Find(entry, name);
  if (entry == nullptr) {
    const std::string said = "the C library's mathematics " LIBM_SO " cannot be used (" + libm.fault() +
                             "); reinstall it (libc6)\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, said.data(), said.size());
    std::abort();
  }
  return entry;
}

template <typename Function>
Function Find(const char* name) {
  return reinterpret_cast<Function>(Entry(name));
}

}  // namespace

// Each one as <math.h> (or <fenv.h>) declares it: the first call finds libm's function of the same
// name, and every call hands it the arguments as they came. Each is hidden in the program's file
// (the assembler's mark, as the compiler keeps the C library's own declaration of it): the
// program's own calls reach it, while a library that links libm, such as NLopt, calls libm's.
#define DOSING_FROM_LIBM(type, name, parameters, arguments)    \
  __asm__(".hidden " #name);                                   \
  extern "C" type name parameters noexcept {                   \
    static const auto entry = Find<type(*) parameters>(#name); \
    return entry arguments;                                    \
  }

DOSING_FROM_LIBM(double, exp, (double x), (x))
DOSING_FROM_LIBM(float, expf, (float x), (x))
DOSING_FROM_LIBM(double, expm1, (double x), (x))
DOSING_FROM_LIBM(double, log, (double x), (x))
DOSING_FROM_LIBM(float, logf, (float x), (x))
DOSING_FROM_LIBM(double, log10, (double x), (x))
DOSING_FROM_LIBM(float, log10f, (float x), (x))
DOSING_FROM_LIBM(double, pow, (double x, double y), (x, y))
DOSING_FROM_LIBM(float, powf, (float x, float y), (x, y))
DOSING_FROM_LIBM(double, sqrt, (double x), (x))
DOSING_FROM_LIBM(double, hypot, (double x, double y), (x, y))
DOSING_FROM_LIBM(double, fmod, (double x, double y), (x, y))
DOSING_FROM_LIBM(float, fmodf, (float x, float y), (x, y))
DOSING_FROM_LIBM(double, round, (double x), (x))
DOSING_FROM_LIBM(float, roundf, (float x), (x))
DOSING_FROM_LIBM(long, lround, (double x), (x))
DOSING_FROM_LIBM(float, floorf, (float x), (x))
DOSING_FROM_LIBM(float, nearbyintf, (float x), (x))
DOSING_FROM_LIBM(int, fegetround, (), ())
DOSING_FROM_LIBM(int, fesetround, (int mode), (mode))
