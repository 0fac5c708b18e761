// A rip of the loaded disc (Tracks, DiscTitles): each audio track read at the drive's pace,
// without effects, into a file of its own in the folder ("NN - Title.flac", rip_names.h), with
// its CRC32 and AccurateRip sums; then, when lookups are on (LookUpTitles), the AccurateRip
// database asked for the disc (accuraterip_lookup.h) and every pressing it knows compared;
// then a cue sheet of the files and a log beside them (rip_report.h). A file is written under a
// temporary name and takes its own only when whole, so a cancelled or failed rip leaves no file
// that looks finished.
//
// Run it on a thread of its own (or the user-interface thread, as velora-engine does) while
// the player is stopped: it reads the drive through CdRom and nothing else may use the drive
// meanwhile. Progress is told on that thread; Cancel may come from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/recorder.h"
#include "cdrom/accuraterip_id.h"
#include "metadata/accuraterip_reply.h"

enum class TRipFormat { kFlac, kWav };

struct TRipOptions {
  std::string Folder;
  TRipFormat Format = TRipFormat::kFlac;
  // The drive's read offset in samples: sample s of the disc is read as the drive's s + offset.
  int32_t ReadOffset = 0;
  // Every block read twice, the drive's cache defeated between, and again until two reads
  // agree (at most kSecureReads reads). Where the drive offers C2 error pointers every read
  // asks for them, and a read with any set agrees with none.
  bool Secure = false;
};

inline constexpr int kSecureReads = 8;

struct TRipProgress {
  int32_t Track = 0;       // the player's track number
  int32_t TrackIndex = 0;  // 0-based among the tracks ripped
  int32_t TrackCount = 0;
  double TrackDone = 0;  // 0..1
  double DiscDone = 0;   // 0..1
};

struct TRipTrack {
  int32_t Track = 0;
  std::string FileName;  // within the folder
  std::string Isrc;      // the track's ISRC as the disc gives it, empty without one
  int64_t Samples = 0;
  uint32_t Crc32 = 0;
  uint32_t AccurateRipV1 = 0;
  uint32_t AccurateRipV2 = 0;
  // Frames of the disc the drive would not give, which went into the file as silence, and
  // samples beyond the disc's ends that the read offset asked for, which went in as zeros.
  TUnreadableFrames Unreadable;
  int64_t ZeroSamples = 0;
  // Secure mode: the first frames of the blocks that needed more than two reads, of those
  // whose reads never agreed (the last read without C2 errors kept, else the last read), and
  // of those that had C2 errors in any read; each list names at most kMaxNamedBlocks, the
  // counts all.
  static constexpr std::size_t kMaxNamedBlocks = 32;
  std::vector<int64_t> ReReadBlocks;
  int32_t ReReadCount = 0;
  std::vector<int64_t> UnconfirmedBlocks;
  int32_t UnconfirmedCount = 0;
  std::vector<int64_t> C2Blocks;
  int32_t C2Count = 0;
  // What the AccurateRip database says of it, when it was asked (TRipResult::AccurateRip).
  TAccurateRipVerdict Verdict;
};

// TRipResult's Error when the drive stopped giving the disc.
inline constexpr char kRipDiscUnreadable[] = "the disc could no longer be read";

struct TRipResult {
  enum TStatus { kDone, kCancelled, kFailed } Status = kFailed;
  std::string Error;  // why, for kFailed
  std::vector<TRipTrack> Tracks;
  std::string CueSheetName;
  std::string LogName;
  // What the log names: the drive ("VENDOR MODEL"), the disc's IDs (empty when its table of
  // contents gives none).
  std::string Drive;
  std::string MusicBrainzDiscId;
  std::string AccurateRipId;
  std::string CatalogNumber;  // the disc's media catalogue number, empty without one
  bool C2Pointers = false;    // secure mode read with C2 error pointers
  // Whether the database was asked: empty when it answered (each track's Verdict holds what it
  // said), otherwise why not ("lookups are off", or what failed).
  std::string AccurateRipNotChecked = "the rip did not finish";
};

// What FindReadOffset found: the drive's read offset in samples, or why none.
struct TOffsetSearch {
  bool Found = false;
  int32_t Offset = 0;
  std::string Error;
};

// The drive's "VENDOR MODEL" as its INQUIRY names it: the key of its read-offset setting.
std::string DriveModel();

class TRipSession {
 public:
  using TProgressProc = std::function<void(const TRipProgress&)>;

  TRipSession(TRipOptions Options, TProgressProc Progress);

  // Rips every audio track, writes the cue sheet and the log; what came of it.
  TRipResult Run();
  // Finds the drive's read offset from a disc the AccurateRip database knows: a track is read
  // with Range samples more at either end and its v1 sum taken at every offset from -Range to
  // +Range; the offset nearest 0 whose sum a pressing in the database has. Lookups must be on.
  TOffsetSearch FindReadOffset(int32_t Range = 5 * 588);
  // Any thread: the rip stops before its next block and removes the file it was writing.
  void Cancel() { cancelled_.store(true); }

 private:
  bool RipTrack(int32_t Track, int32_t Index, int64_t DoneFrames, int64_t TotalFrames,
                TRipResult& Result);
  bool Prepare(TRipResult& Result);
  void CheckAccurateRip(TRipResult& Result) const;
  bool ReadBlock(int64_t First, uint32_t Count, uint8_t* Into, bool& C2Clean);
  void Confirm(int64_t First, uint32_t Count, uint8_t* Into, bool C2Clean, TRipTrack& Noted);
  bool ReadSamples(int64_t FirstSample, int32_t Samples, uint8_t* Out, TRipTrack& Noted);

  TRipOptions options_;
  TProgressProc progress_;
  std::atomic<bool> cancelled_{false};
  int64_t discEndFrame_ = 0;  // the first frame after the last audio track
  std::vector<std::pair<std::string, std::string>> discTags_;  // every track's, from the disc
  std::optional<TAccurateRipId> accurateRipId_;
  std::vector<uint8_t> frames_;
  bool c2_ = false;               // reads ask for C2 error pointers
  std::vector<uint8_t> c2Reply_;  // a read's frames, each followed by its C2 error pointers
};
