// velora-make-demo-disc: writes the demo disc image (CUE/BIN) of synthesized music.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/demo_disc/disc_writer.h"

namespace {

constexpr const char* kUsage =
    "Usage: velora-make-demo-disc OUTPUT.cue\n"
    "Writes Velora's demo disc: OUTPUT.cue and OUTPUT.bin beside it. Five audio tracks of\n"
    "synthesized music (a centred voice over wide strings, drums with rests, chords and noise\n"
    "sweeps, one tone per equalizer band, a little song) and a data track last. The same\n"
    "bytes come out on every run.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A leading dash is refused so that a mistyped option is not taken for the output's name;
  // ./-disc.cue still works. When argc is not 2, the test ends before it reads argv[1].
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  // The reason for a failure comes back in error; status 1 keeps it apart from a bad command line,
  // which is 2.
  if (!demo::WriteDemoDisc(argv[1], error)) {
    std::fprintf(stderr, "velora-make-demo-disc: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
