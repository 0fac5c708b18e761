/*
 * Puts Windows-style names over dlopen, dlsym and dlclose.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace platform {

HMODULE LoadLibrary(const std::string& Path) {
  return dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(HMODULE Library, const char* Name) {
  // In glibc a null handle means RTLD_DEFAULT, so dlsym would search the whole program.
  return Library ? dlsym(Library, Name) : nullptr;
}

void FreeLibrary(HMODULE Library) {
  if (Library) dlclose(Library);
}

}  // namespace platform
