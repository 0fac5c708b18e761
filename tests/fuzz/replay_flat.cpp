// Runs a fuzz target outside libFuzzer: every input of its corpus folder, many times over. The
// first pass warms every cache up; after it, the heap in use must not grow from pass to pass,
// or a long fuzzing run would end in its memory limit. glibc counts the blocks in its per-thread
// cache and fast bins as in use: the test turns them off (GLIBC_TUNABLES) to count exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator counts for itself (gcc ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

void RunAll(const std::vector<std::vector<uint8_t>>& inputs) {
  for (const auto& input : inputs)
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  std::vector<std::vector<uint8_t>> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    std::ifstream file(entry.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], argv[1]);
    return 2;
  }
  constexpr int kPasses = 20;
  RunAll(inputs);
  const std::size_t warm = HeapInUse();
  for (int pass = 1; pass < kPasses; ++pass)
    RunAll(inputs);
  const std::size_t after = HeapInUse();
  const std::size_t grown = after > warm ? after - warm : 0;
  std::printf("%zu inputs, %d passes: heap in use %zu bytes after the first, %zu after the last\n",
              inputs.size(), kPasses, warm, after);
  // A run that keeps anything adds it again every pass; a few bytes may still settle.
  if (grown > 1024) {
    std::fprintf(stderr, "the heap grew by %zu bytes over %d passes\n", grown, kPasses - 1);
    return 1;
  }
  return 0;
}
