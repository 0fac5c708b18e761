// libFuzzer target: any bytes as a settings file. A file that parses must come back unchanged
// from a write and a second read: what the store saves is what it will load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/registry/reg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::reg::TRegKeyNode first;
  if (platform::reg::ParseRegFile(text, first)) return 0;
  const std::string written = platform::reg::FormatRegFile(first, "fuzz");
  platform::reg::TRegKeyNode second;
  if (platform::reg::ParseRegFile(written, second)) __builtin_trap();
  if (platform::reg::FormatRegFile(second, "fuzz") != written) __builtin_trap();
  return 0;
}
