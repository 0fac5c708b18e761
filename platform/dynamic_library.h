// Libraries loaded at run time: the visualization plug-ins.
#pragma once

#include <string>

namespace platform {

using HMODULE = void*;

// Loads the shared library at Path with all its symbols bound now and kept to itself;
// nullptr when it does not load.
HMODULE LoadLibrary(const std::string& Path);
// The address of the exported symbol Name, or nullptr.
void* GetProcAddress(HMODULE Library, const char* Name);
// Drops one load of the library; nullptr is ignored.
void FreeLibrary(HMODULE Library);

}  // namespace platform
