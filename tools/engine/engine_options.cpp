/*
 * Turns the argument list into an EngineOptions value, or ends the program. Arguments are read
 * once from left to right, and rules that involve several options are tested after that pass, so
 * their order on the command line does not matter. The effects' switches, their value ranges and
 * their help lines come from the effect table, while the other options are spelled out here by
 * hand. Every rejection goes through one function that does not return, so the parsing helpers
 * hand back only accepted values.
 */
#include "tools/engine/engine_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "audio/effect_table.h"
#include "cdrom/drive_list.h"
#include "platform/parse_number.h"
#include "player/track_table.h"

namespace {

// The usage up to the effects' options, which the effect table gives, and after them.
const char* const kUsageHead =
    "usage: velora-engine [options]\n"
    "\n"
    "Plays a disc through Velora's engine without a window: the same player commands,\n"
    "streaming thread, effects, wave output and recorder as the player. Plays from --track\n"
    "until the sequence of the playback mode ends, as the player would.\n"
    "  --drive N          drive N of the list (velora-drives shows it); default 0\n"
    "  --track N          the first track, counted among the audio tracks; default 1\n"
    "  --mode M           normal, repeat-one, repeat-all, random or program; default normal\n"
    "  --program 3,1,2    the programmed order (tracks counted from 1); implies --mode program\n"
    "  --record FILE.wav  write the sound into FILE.wav instead of playing it\n"
    "  --rip FOLDER       rip every audio track into FOLDER, without effects, at the\n"
    "                     drive's pace: 'NN - Title.flac', a cue sheet and a log\n"
    "  --format F         flac or wav, for --rip; default flac\n"
    "  --secure           for --rip: every block read twice, the drive's cache defeated\n"
    "                     between, and again until two reads agree, with C2 error\n"
    "                     pointers where the drive offers them\n"
    "  --read-offset N    the drive's read offset in samples, for --rip; default: the\n"
    "                     drive's setting, which --find-offset keeps\n"
    "  --find-offset      find the drive's read offset from a disc the AccurateRip\n"
    "                     database knows, print it and keep it as the drive's setting\n";
const char* const kUsageTail =
    "  --seconds S        stop S seconds of wall time after the first sound was played or\n"
    "                     recorded (the disc's loading does not count)\n"
    "  --verbose          log every drive failure with its sense, and the detail\n"
    "  --help             this text\n"
    "Exit status:\n"
    "  0      the sequence ended, or --seconds ran out\n"
    "  1      no drive or disc, no such track, or the disc became unreadable\n"
    "  2      a bad command line\n"
    "  3      the wave file could not be created, written at all or finished\n"
    "  4      a block could not be written whole (a full disk, the file size limit)\n"
    "  5      recorded, with unreadable blocks as silence in it\n"
    "  6      the wave device would not open\n"
    "  7      the run ended before any sound was played or recorded\n"
    "  128+N  stopped by signal N; the recording is finished (a rip keeps its whole tracks)\n"
    "Environment: VELORA_DISC_IMAGES (.cue images as drives), VELORA_AUDIO_DEVICE (unset: the\n"
    "sound server, else ALSA 'default'; 'pulse', 'pulse:SINK', 'alsa:PCM', an ALSA PCM name or\n"
    "'virtual'), VELORA_AUDIO_SPEED and VELORA_AUDIO_CAPTURE (virtual device),\n"
    "VELORA_ACCURATERIP_URL (the AccurateRip database's base address),\n"
    "VELORA_LOG (debug, info, warning or error: the least a logged message tells).\n";

// An option's line: its name and value, then its text from the column of the other options'
// texts; the text's further lines stand under its first.
constexpr std::size_t kTextColumn = 21;

// Walks the help text character by character and pads after each line break, so a text of several
// lines needs no indentation of its own in the effect table.
std::string OptionLines(const TEffectOption& option) {
  std::string named = std::string("  ") + option.Name;
  if (option.Value) named += std::string(" ") + option.Value;
  // At least two blanks part the name from its text. A 10-character name is padded to 21, but a
  // 25-character one gives 27, so its first text line starts further right than its others.
  named.resize(std::max(named.size() + 2, kTextColumn), ' ');
  std::string lines = named;
  for (const char* c = option.Help; *c; ++c) {
    lines += *c;
    if (*c == '\n') lines += std::string(kTextColumn, ' ');
  }
  return lines + "\n";
}

// Because this never returns, Number may dereference its optional after the check and Mode may end
// without a return value. The status 2 is the one exit_status.h calls kExitBadArguments.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "velora-engine: %s\n%s", message.c_str(), EngineUsage().c_str());
  std::exit(2);
}

int Number(const std::string& option, const std::string& text, int lowest, int highest) {
  const std::optional<int> value = platform::ParseNumberIn(text, lowest, highest);
  if (!value) {
    Fail(option + " takes a whole number from " + std::to_string(lowest) + " to " +
         std::to_string(highest) + ", not '" + text + "'");
  }
  return *value;
}

// Keeps the order given and lets duplicates through, so 3,1,3 yields three entries. A bad item
// ends the program inside Number, before the list is complete.
std::vector<int> NumberList(const std::string& option, const std::string& text, int lowest,
                            int highest) {
  std::vector<int> values;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ','))
    values.push_back(Number(option, item, lowest, highest));
  // std::getline yields no last empty item for "3,1,", so the trailing comma has to be looked for
  // separately. An empty text gives no values, and that test must stay first because back() on an
  // empty string is undefined.
  if (values.empty() || text.back() == ',') Fail(option + " needs a list like 3,1,2");
  return values;
}

TPlayMode Mode(const std::string& text) {
  if (text == "normal") return pmNormal;
  if (text == "repeat-one") return pmRepeatOne;
  if (text == "repeat-all") return pmRepeatAll;
  if (text == "random") return pmRandom;
  if (text == "program") return pmProgram;
  Fail("unknown mode '" + text + "'");
}

// As in the C locale: "1.5" is one and a half seconds under every locale.
double Seconds(const std::string& text) {
  const std::optional<double> value = platform::ParseNumber<double>(text);
  // Written as !(x > 0) so that NaN, which fails every comparison, is refused too. The upper limit
  // keeps the later conversion to milliseconds within an int: 1e6 seconds become 1e9.
  if (!value || !(*value > 0) || *value > 1e6) {
    Fail("--seconds takes a positive number, not '" + text + "'");
  }
  return *value;
}

// The positions the option's value gives its effect: none for an effect without trackbars, one
// number for one trackbar, a list of one number per trackbar for several.
TEffectPositions EffectPositions(const TEffect& effect, const std::string& option,
                                 const std::string& value) {
  TEffectPositions positions{};
  if (effect.Positions.size() == 1) {
    positions[0] = Number(option, value, effect.Lowest, effect.Highest);
    return positions;
  }
  const std::vector<int> values = NumberList(option, value, effect.Lowest, effect.Highest);
  // The count must match before the copy below, which is bounded only by the number of values and
  // not by the room in positions.
  if (values.size() != effect.Positions.size()) {
    Fail(option + " takes " + std::to_string(effect.Positions.size()) + " positions");
  }
  std::copy(values.begin(), values.end(), positions.begin());
  return positions;
}

}  // namespace

// Built anew on each call, in the effect table's order; an effect added to the table shows up here
// without an edit.
std::string EngineUsage() {
  std::string usage = kUsageHead;
  for (const TEffect* effect : EffectTable)
    usage += OptionLines(effect->Option);
  return usage + kUsageTail;
}

EngineOptions ParseEngineOptions(int argc, char** argv) {
  EngineOptions options;
  // Tells an explicit --mode normal from the default, which has the same value in options.mode.
  bool modeGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(EngineUsage().c_str(), stdout);
      std::exit(0);
    }
    if (arg == "--find-offset" || arg == "--secure") {
      (arg == "--secure" ? options.secure : options.findOffset) = true;
      continue;
    }
    const TEffect* effect = EffectWithOption(arg);
    // An effect without trackbars is complete here and must not swallow the next argument; one
    // with trackbars goes on to have its value read.
    if (effect && effect->Positions.empty()) {
      options.effects.push_back({effect, {}});
      continue;
    }
    if (arg == "--verbose") {
      options.verbose = true;
      continue;
    }
    // From here on each option takes a value, so the options that stand alone must be handled
    // above. The next argument is taken whatever it begins with, which lets --read-offset -30
    // work.
    if (i + 1 >= argc) Fail("unknown argument or missing value: " + arg);
    const std::string value = argv[++i];
    if (effect) {
      // An effect named twice gets two entries; ApplyEffects goes through them in order, so the
      // later positions win.
      options.effects.push_back({effect, EffectPositions(*effect, arg, value)});
    } else if (arg == "--drive") {
      options.drive = Number(arg, value, 0, kMaxDrives - 1);
    } else if (arg == "--track") {
      // Only the table's limit is tested here, as no disc has been read yet; StartSequence
      // compares the number with the disc's own track count.
      options.track = Number(arg, value, 1, kTrackSlots - 2);
    } else if (arg == "--mode") {
      options.mode = Mode(value);
      modeGiven = true;
    } else if (arg == "--program") {
      options.program = NumberList(arg, value, 1, kTrackSlots - 2);
      // StartSequence copies the entries into ProgramList.Items without a check of its own, so the
      // length has to be limited here.
      if (options.program.size() > kProgramSlots) Fail("--program holds at most 100 entries");
    } else if (arg == "--record") {
      if (value.empty()) Fail("--record needs a file name");
      options.recordFile = value;
    } else if (arg == "--rip") {
      if (value.empty()) Fail("--rip needs a folder");
      options.ripFolder = value;
    } else if (arg == "--format") {
      if (value != "flac" && value != "wav")
        Fail("--format takes flac or wav, not '" + value + "'");
      options.ripWav = value == "wav";
    } else if (arg == "--read-offset") {
      // A given 0 is a real offset and overrides the drive's setting; only leaving the option out
      // makes Rip look that up.
      options.readOffset = Number(arg, value, -100000, 100000);
    } else if (arg == "--seconds") {
      options.seconds = Seconds(value);
    } else {
      Fail("unknown argument: " + arg);
    }
  }
  if (!options.ripFolder.empty() && (!options.recordFile.empty() || !options.effects.empty()))
    Fail("--rip takes no --record and no effects: a rip is the disc's own sound");
  // With --mode random --program 3,1 the mode stays random; --program 3,1 alone selects program
  // mode.
  if (!options.program.empty() && !modeGiven) options.mode = pmProgram;
  // StartSequence takes the program's first entry in this mode, which an empty list does not have.
  if (options.mode == pmProgram && options.program.empty()) Fail("--mode program needs --program");
  return options;
}
