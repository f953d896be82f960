#pragma once
// A system library loaded by its soname when it is first needed, not at every start, so that a
// program that never needs it never maps it (libm until a program calculates, the optimisation
// library for an estimate, PostgreSQL's client for a postgresql: store).

#include <string>

namespace dosing {

class SharedLibrary {
 public:
  explicit SharedLibrary(const char* soname);

  // Sets `entry` to what the library names `name` (a function or data); a name the library does
  // not have leaves it null and is the library's fault.
  template <typename T>
  void Find(T& entry, const char* name) {
    entry = reinterpret_cast<T>(Address(name));
  }

  bool ok() const { return fault_.empty(); }
  // The loader's own words for the first thing that failed: the library not found, or a name.
  const std::string& fault() const { return fault_; }

 private:
  void* Address(const char* name);
  void* handle_ = nullptr;
  std::string fault_;
};

}  // namespace dosing
