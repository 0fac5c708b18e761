// velora-drives: lists the CD-ROM drives the player finds (real drives and emulated ones from
// VELORA_DISC_IMAGES) with their display names, prints the table of contents of each disc
// with its disc ID and titles (CD-Text first, then the MusicBrainz web service's), and opens or
// closes a drive's tray.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "cdrom/disc_id.h"
#include "cdrom/drive_list.h"
#include "metadata/service_address.h"
#include "metadata/title_cache.h"
#include "metadata/title_lookup.h"
#include "platform/log.h"
#include "platform/parse_number.h"
#include "settings/settings.h"

namespace {

constexpr const char* kUsage =
    "usage: velora-drives [--drive N] [--open | --close] [--verbose]\n"
    "\n"
    "Lists the CD-ROM drives Velora finds, by index, display name and SCSI address, and the\n"
    "table of contents of the disc in each one, with its MusicBrainz disc ID and its titles:\n"
    "those of its CD-Text, completed from the title cache or the MusicBrainz web service\n"
    "(unless the title lookup is switched off in the player's Options).\n"
    "  --drive N   only drive N (an index of the list)\n"
    "  --open      open the tray of the drive given by --drive\n"
    "  --close     close the tray of the drive given by --drive\n"
    "  --verbose   log every drive failure with its sense, and the detail\n"
    "  --help      this text\n"
    "Exit status:\n"
    "  0  drives were listed, or the tray moved\n"
    "  1  no drive was found, there is no drive N, or the tray did not move\n"
    "  2  a bad command line\n"
    "Disc images (.cue) named in VELORA_DISC_IMAGES, separated by ':', appear as drives.\n"
    "VELORA_LOG (debug, info, warning or error) is the least a logged message tells.\n";

struct Options {
  std::optional<int> drive;
  enum class Tray { kLeave, kOpen, kClose } tray = Tray::kLeave;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "velora-drives: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--drive") {
      if (i + 1 >= argc) Fail("--drive needs an index");
      options.drive = platform::ParseNumberIn(std::string_view(argv[++i]), 0, kMaxDrives - 1);
      if (!options.drive) Fail(std::string("not a drive index: ") + argv[i]);
    } else if (arg == "--open") {
      options.tray = Options::Tray::kOpen;
    } else if (arg == "--close") {
      options.tray = Options::Tray::kClose;
    } else if (arg == "--verbose") {
      platform::SetLogThreshold(platform::LogLevel::debug);
    } else {
      Fail("unknown argument: " + arg);
    }
  }
  if (options.tray != Options::Tray::kLeave && !options.drive)
    Fail("--open and --close need --drive");
  return options;
}

// A disc address as minutes, seconds and frames of disc time (block 0 is at 00:02:00).
std::string Msf(uint32_t frames) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", frames / (75 * 60), frames / 75 % 60,
                frames % 75);
  return text;
}

// A freshly loaded disc answers UNIT ATTENTION once, and a disc still spinning up NOT READY
// with "becoming ready" (ASC 04h) for a few seconds.
bool WaitForDisc() {
  constexpr uint8_t kNotReadyYet = 0x04;
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (CdRom->TestUnitReady()) return true;
    if (CdRom->FLastError == Err_SenseUnitAttention) continue;
    if (CdRom->FLastError != Err_SenseNotReady || CdRom->FSense[12] != kNotReadyYet) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}

// A track's title, and its performer where that is not the disc's.
std::string TrackText(const TCdText& text, int track) {
  std::string line = text.Titles[track];
  const std::string& performer = text.Performers[track];
  if (!performer.empty() && performer != text.Performers[0]) line += " / " + performer;
  return line.empty() ? line : "  " + line;
}

void PrintToc(const TTocData& toc, const TCdText& text) {
  std::printf("    tracks %d to %d\n", toc.FirstTrack, toc.LastTrack);
  if (!text.Titles[0].empty()) std::printf("    title: %s\n", text.Titles[0].c_str());
  if (!text.Performers[0].empty()) std::printf("    performer: %s\n", text.Performers[0].c_str());
  std::printf("    track  type    start LBA  start     length\n");
  for (int i = 0; i < toc.Count; ++i) {
    const TTocEntry& entry = toc.Entries[i];
    if (entry.TrackNumber == kLeadOutTrack) {
      std::printf("    lead-out       %9u  %s\n", entry.Address, Msf(entry.Address + 150).c_str());
      break;
    }
    const uint32_t next = i + 1 < toc.Count ? toc.Entries[i + 1].Address : entry.Address;
    const bool track = entry.TrackNumber >= 1 && entry.TrackNumber < kCdTextEntries;
    const std::string title = track ? TrackText(text, entry.TrackNumber) : std::string();
    std::printf("    %5u  %-6s %9u  %s  %s%s%s\n", entry.TrackNumber,
                entry.DataTrack ? "data" : "audio", entry.Address, Msf(entry.Address + 150).c_str(),
                Msf(next - entry.Address).c_str(), title.c_str(),
                entry.PreEmphasis ? "  [pre-emphasis]" : "");
  }
}

// The titles the cache or the service has for the disc; none when neither knows it.
std::optional<TReleaseTitles> FindTitles(const TDiscId& disc) {
  if (std::optional<TReleaseTitles> cached = ReadCachedTitles(disc)) return cached;
  if (!LookUpTitles) return std::nullopt;
  std::optional<TReleaseTitles> found;
  TTitleLookup lookup(MusicBrainzAddress(), CoverArtAddress());
  lookup.LookUp(
      disc, [&](const TReleaseTitles& titles) { found = titles; }, [](auto&) {});
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!lookup.Pending()) loop.quit();
  });
  poll.start(50);
  loop.exec();
  return found;
}

// "4x 8x 24x (now 24x)": each offered speed as a multiple of 1x (176.4 kB/s).
void PrintReadSpeeds() {
  TReadSpeeds speeds;
  if (!CdRom->ReadSpeeds(speeds)) {
    std::printf("    read speeds: not told\n");
    return;
  }
  const auto times = [](uint16_t kbps) { return (kbps * 10 + 882) / 1764; };
  std::string line;
  for (const uint16_t speed : speeds.Offered)
    line += " " + std::to_string(times(speed)) + "x";
  if (speeds.Current > 0) line += " (now " + std::to_string(times(speeds.Current)) + "x)";
  std::printf("    read speeds:%s\n", line.empty() ? " not told" : line.c_str());
}

void DescribeDrive(int index) {
  const TDriveAddress& address = DriveAddresses[index];
  // The name of a drive that did not answer holds another drive's texts, or none.
  const std::string name = DriveAnswered[index] ? DriveNames[index] : "(no answer to INQUIRY)";
  std::printf("[%d] %s  (adapter %u, target %u, lun %u)\n", index, name.c_str(), address.HaId,
              address.Target, address.Lun);
  CdRom->TrySelectDevice(address);
  TTocData toc;
  if (!WaitForDisc()) {
    std::printf("    no disc (%s)\n", ASPIErrorText[CdRom->FLastError]);
  } else if (!CdRom->ReadTOC(false, 0, toc)) {
    std::printf("    table of contents unreadable (%s)\n", ASPIErrorText[CdRom->FLastError]);
  } else {
    // A disc without CD-Text, or a drive that refuses the command, shows no titles.
    TCdText text;
    CdRom->ReadCdText(text);
    const std::optional<TDiscId> disc = DiscIdOf(toc);
    const std::optional<TReleaseTitles> titles = disc ? FindTitles(*disc) : std::nullopt;
    if (titles) FillMissingTitles(text, *disc, *titles);
    PrintToc(toc, text);
    if (disc) std::printf("    disc ID: %s\n", disc->Id.c_str());
  }
  PrintReadSpeeds();
}

int MoveTray(int index, bool close) {
  CdRom->TrySelectDevice(DriveAddresses[index]);
  const bool moved = CdRom->StartStopUnit(close, true, true);
  CdRom->TrayFailures_.Note(*CdRom, moved);  // its sense, with --verbose
  if (moved) return 0;
  std::fprintf(stderr, "velora-drives: the tray did not move (%s)\n",
               ASPIErrorText[CdRom->FLastError]);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const Options options = ParseArguments(argc, argv);
  LoadLookUpSetting();
  FindCdRomDrives();
  if (options.drive && *options.drive >= DriveCount) {
    std::fprintf(stderr, "velora-drives: there is no drive %d\n", *options.drive);
    return 1;
  }
  if (options.tray != Options::Tray::kLeave)
    return MoveTray(*options.drive, options.tray == Options::Tray::kClose);
  std::printf("%d drive%s found\n", DriveCount, DriveCount == 1 ? "" : "s");
  for (int i = 0; i < DriveCount; ++i) {
    if (!options.drive || *options.drive == i) DescribeDrive(i);
  }
  return DriveCount > 0 ? 0 : 1;
}
