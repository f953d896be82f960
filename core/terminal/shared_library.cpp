/*
 * Opens a library once and looks names up in it, keeping only the first failure's text.
 */
#include "core/terminal/shared_library.h"

#include <dlfcn.h>

namespace dosing {
namespace {

std::string LoaderFault(const char* otherwise) {
  // Reading dlerror also clears it, so a second call would lose the message.
  const char* said = dlerror();
  return said != nullptr ? said : otherwise;
}

}  // namespace

// RTLD_NOW makes unresolved functions fail here rather than at their first call.
SharedLibrary::SharedLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) fault_ = LoaderFault(soname);
}

void* SharedLibrary::Address(const char* name) {
  if (handle_ == nullptr) return nullptr;
  void* address = dlsym(handle_, name);
  if (address == nullptr && fault_.empty()) fault_ = LoaderFault(name);
  return address;
}

}  // namespace dosing
