// The C library's mathematics (libm) loaded when a program first calculates, not at its start.
// A program's first screen needs none of it, and mapping libm at every start cost about as much
// as a tenth of the start itself at a real terminal. Linked into the programs only (dosing_program,
// with the C++ runtime linked in): each function the programs' code calls is defined here and
// hands its arguments to libm's own, found once, so every figure is libm's to the last bit.
// A libm function the code comes to call that is not here brings libm back to the start (the
// linker takes it for the call), and the test of what a program maps at its first screen says so.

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

// Each one as <math.h> declares it; the first call finds libm's function of the same name.
extern "C" {
double exp(double x) noexcept {
  static const auto f = Find<double (*)(double)>("exp");
  return f(x);
}
float expf(float x) noexcept {
  static const auto f = Find<float (*)(float)>("expf");
  return f(x);
}
double expm1(double x) noexcept {
  static const auto f = Find<double (*)(double)>("expm1");
  return f(x);
}
double log(double x) noexcept {
  static const auto f = Find<double (*)(double)>("log");
  return f(x);
}
float logf(float x) noexcept {
  static const auto f = Find<float (*)(float)>("logf");
  return f(x);
}
double log10(double x) noexcept {
  static const auto f = Find<double (*)(double)>("log10");
  return f(x);
}
float log10f(float x) noexcept {
  static const auto f = Find<float (*)(float)>("log10f");
  return f(x);
}
double pow(double x, double y) noexcept {
  static const auto f = Find<double (*)(double, double)>("pow");
  return f(x, y);
}
float powf(float x, float y) noexcept {
  static const auto f = Find<float (*)(float, float)>("powf");
  return f(x, y);
}
double sqrt(double x) noexcept {
  static const auto f = Find<double (*)(double)>("sqrt");
  return f(x);
}
double hypot(double x, double y) noexcept {
  static const auto f = Find<double (*)(double, double)>("hypot");
  return f(x, y);
}
double fmod(double x, double y) noexcept {
  static const auto f = Find<double (*)(double, double)>("fmod");
  return f(x, y);
}
float fmodf(float x, float y) noexcept {
  static const auto f = Find<float (*)(float, float)>("fmodf");
  return f(x, y);
}
double round(double x) noexcept {
  static const auto f = Find<double (*)(double)>("round");
  return f(x);
}
float roundf(float x) noexcept {
  static const auto f = Find<float (*)(float)>("roundf");
  return f(x);
}
long lround(double x) noexcept {
  static const auto f = Find<long (*)(double)>("lround");
  return f(x);
}
float floorf(float x) noexcept {
  static const auto f = Find<float (*)(float)>("floorf");
  return f(x);
}
float nearbyintf(float x) noexcept {
  static const auto f = Find<float (*)(float)>("nearbyintf");
  return f(x);
}
// The C++ runtime's reading of a figure (std::from_chars) sets the rounding it reads by.
int fegetround() noexcept {
  static const auto f = Find<int (*)()>("fegetround");
  return f();
}
int fesetround(int mode) noexcept {
  static const auto f = Find<int (*)(int)>("fesetround");
  return f(mode);
}
}  // extern "C"
