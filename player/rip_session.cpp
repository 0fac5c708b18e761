/*
 * Rips the disc's audio tracks one after another into files, or searches for the drive's read
 * offset with the same reading code. Prepare comes first in both cases, since it sets the disc's
 * end, the C2 choice and the IDs that later steps use. RipTrack and FindReadOffset ask ReadSamples
 * for sample ranges; it turns them into whole frames, reads these through ReadBlock, has Confirm
 * repeat them in secure mode, and rescues what cannot be read. frames_ is a shared scratch buffer
 * that must be sized before ReadSamples is called. After a complete rip come the AccurateRip
 * check, the cue sheet and last the log, which prints the results of the steps before it.
 */
#include "player/rip_session.h"

#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "audio/flac_container.h"
#include "audio/frame_rescue.h"
#include "audio/rip_checksums.h"
#include "audio/track_tags.h"
#include "audio/wav_container.h"
#include "cdrom/accuraterip_id.h"
#include "cdrom/disc_id.h"
#include "cdrom/drive_list.h"
#include "metadata/accuraterip_lookup.h"
#include "platform/file_io.h"
#include "platform/scsi/read_cd_format.h"
#include "player/drive_speed.h"
#include "player/rip_names.h"
#include "player/rip_report.h"
#include "player/track_table.h"
#include "player/track_titles.h"
#include "settings/settings.h"

namespace {

// A sample here is a left and right pair of 16-bit values, four bytes, so a frame holds 588 * 4 =
// 2352 bytes of sound.
constexpr int32_t kSamplesPerFrame = 588;
constexpr int32_t kReadFrames = 16;  // a block, as the streaming thread reads
constexpr int kReadAttempts = 3;

std::string Number(int32_t n) {
  return std::to_string(n);
}

// The front cover kept for the disc, as the PICTURE block states it.
void AddCover(TTrackTags& Tags) {
  if (DiscTitles.CoverPath.empty()) return;
  std::string bytes;
  // A cover over 16 MiB, like one that cannot be read, leaves the track without a picture instead
  // of failing the rip.
  if (platform::ReadWholeFile(DiscTitles.CoverPath, bytes, 16u << 20) != 0) return;
  QImageReader reader(QString::fromStdString(DiscTitles.CoverPath));
  const QSize size = reader.size();
  const QByteArray format = reader.format();
  if (!size.isValid() || (format != "png" && format != "jpeg")) return;
  // Tags is first touched here, after every check has passed, so a cover that is turned down
  // leaves no half-filled picture fields.
  Tags.Cover = std::move(bytes);
  Tags.CoverMimeType = format == "png" ? "image/png" : "image/jpeg";
  Tags.CoverWidth = static_cast<uint32_t>(size.width());
  Tags.CoverHeight = static_cast<uint32_t>(size.height());
  Tags.CoverDepth = 24;
}

// The fields as MusicBrainz Picard names them: DATE the release's date, DISCNUMBER the disc's
// medium in it (written for a release of one medium too, as Picard does), ISRC the track's
// and BARCODE the disc's media catalogue number, which is its UPC/EAN bar code
// (CATALOGNUMBER is the label's own number, which the disc does not carry).
TTrackTags TagsOf(const TRipTrack& Ripped,
                  const std::vector<std::pair<std::string, std::string>>& Disc) {
  const int32_t track = Ripped.Track;
  TTrackTags tags;
  // These six fields go in whatever they hold; the ones after them are added only when there is a
  // value.
  tags.Fields = {{"TITLE", DiscTitles.TrackTitles[track]},
                 {"ARTIST", TrackPerformer(track)},
                 {"ALBUM", DiscTitles.Title},
                 {"ALBUMARTIST", DiscTitles.Performer},
                 {"TRACKNUMBER", Number(track)},
                 {"TRACKTOTAL", Number(Tracks.Count)}};
  if (!DiscTitles.ReleaseDate.empty()) tags.Fields.emplace_back("DATE", DiscTitles.ReleaseDate);
  if (DiscTitles.DiscNumber > 0)
    tags.Fields.emplace_back("DISCNUMBER", Number(DiscTitles.DiscNumber));
  if (!Ripped.Isrc.empty()) tags.Fields.emplace_back("ISRC", Ripped.Isrc);
  tags.Fields.insert(tags.Fields.end(), Disc.begin(), Disc.end());
  AddCover(tags);
  return tags;
}

// INQUIRY text is padded with blanks to a fixed width, so only the end is trimmed.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

}  // namespace

std::string DriveModel() {
  // The vendor is trimmed before joining to leave a single blank between the two: "ACME    " and
  // "X1  " give "ACME X1".
  return Trimmed(Trimmed(CdRom->FInquiry.VendorId) + " " + CdRom->FInquiry.ProductId);
}

TRipSession::TRipSession(TRipOptions Options, TProgressProc Progress)
    : options_(std::move(Options)), progress_(std::move(Progress)) {}

// Meant to run once per session: discTags_ is appended to, never cleared, so a second call would
// give each FLAC file its disc tags twice.
bool TRipSession::Prepare(TRipResult& Result) {
  if (Tracks.Count == 0) {
    Result.Error = "there is no disc with audio tracks";
    return false;
  }
  Result.Drive = DriveModel();
  TTocData toc;
  // A table of contents that cannot be read does not stop the rip. The IDs stay empty,
  // accurateRipId_ stays unset, and CheckAccurateRip later gives that as its reason.
  if (CdRom->ReadTOC(false, 0, toc)) {
    if (const std::optional<TDiscId> disc = DiscIdOf(toc)) {
      Result.MusicBrainzDiscId = disc->Id;
      accurateRipId_ = AccurateRipIdOf(*disc);
      Result.AccurateRipId = AccurateRipIdText(*accurateRipId_);
      discTags_.emplace_back("MUSICBRAINZ_DISCID", disc->Id);
    }
  }
  if (!DiscTitles.ReleaseId.empty())
    discTags_.emplace_back("MUSICBRAINZ_ALBUMID", DiscTitles.ReleaseId);
  Result.CatalogNumber = CdRom->ReadCatalogNumber();
  if (!Result.CatalogNumber.empty()) discTags_.emplace_back("BARCODE", Result.CatalogNumber);
  // Secure mode alone asks for C2 pointers; a plain rip takes the shorter replies even from a
  // drive that offers them.
  c2_ = options_.Secure && CdRom->OffersC2Pointers();
  Result.C2Pointers = c2_;
  // A rip reads at the drive's fastest, as a recording does.
  SetDriveSpeedFor(true);
  const TTrackEntry& last = Tracks.Entries[Tracks.Count];
  // ReadSamples fills with zeros from this frame on. A last track starting at frame 200000 with
  // 15000 frames gives 215000, and frame 214999 is the last one read.
  discEndFrame_ = int64_t{last.StartFrame} + last.LengthFrames;
  return true;
}

// The status begins as kFailed, so the early returns need only an Error. They also write no log,
// as the disc or the folder for it is not there.
TRipResult TRipSession::Run() {
  TRipResult result;
  if (!Prepare(result)) return result;
  std::error_code error;
  std::filesystem::create_directories(options_.Folder, error);
  if (error) {
    result.Error = "cannot create the folder " + options_.Folder + ": " + error.message();
    return result;
  }
  int64_t total = 0;
  for (int32_t t = 1; t <= Tracks.Count; ++t)
    total += Tracks.Entries[t].LengthFrames;
  int64_t done = 0;
  for (int32_t t = 1; t <= Tracks.Count; ++t) {
    if (!RipTrack(t, t - 1, done, total, result)) {
      // RipTrack returns false for cancelling and for errors alike; the flag tells them apart, and
      // a rip that fails after Cancel was called counts as cancelled.
      result.Status = cancelled_ ? TRipResult::kCancelled : TRipResult::kFailed;
      break;
    }
    done += Tracks.Entries[t].LengthFrames;
  }
  // A track is added to the list only once its file has its final name, so equal counts mean a
  // complete rip. The check runs before the log is written because the log prints each track's
  // verdict.
  if (result.Tracks.size() == static_cast<std::size_t>(Tracks.Count)) {
    result.Status = TRipResult::kDone;
    CheckAccurateRip(result);
    result.CueSheetName = WriteRipCueSheet(options_.Folder, result);
  }
  result.LogName = WriteRipLog(options_.Folder, options_, result);
  return result;
}

// Reads the track once with a margin on both sides, then slides a window of the track's length
// over the samples instead of reading again for each offset. options_.ReadOffset plays no part, so
// the result is the full offset and not a correction to the one set.
TOffsetSearch TRipSession::FindReadOffset(int32_t Range) {
  TOffsetSearch search;
  TRipResult prepared;
  if (!Prepare(prepared)) {
    search.Error = prepared.Error;
    return search;
  }
  if (!LookUpTitles) {
    search.Error = "lookups are off: the AccurateRip database cannot be asked";
    return search;
  }
  if (!accurateRipId_) {
    search.Error = "the table of contents gives no AccurateRip ID";
    return search;
  }
  const TAccurateRipAnswer answer = FetchAccurateRip(AccurateRipAddress(), *accurateRipId_);
  if (answer.Kind != TAccurateRipAnswer::kFound) {
    search.Error = answer.Kind == TAccurateRipAnswer::kNotInDatabase
                       ? "the disc is not in the AccurateRip database"
                       : answer.Error;
    return search;
  }
  // A track away from the disc's ends, whose sum counts every sample; on a disc of one or two
  // tracks the first, whose skipped start the search keeps.
  const int32_t track = Tracks.Count >= 3 ? 2 : 1;
  const TTrackEntry& entry = Tracks.Entries[track];
  const int64_t samples = int64_t{entry.LengthFrames} * kSamplesPerFrame;
  // AccurateRip leaves out the first samples of the first track and the last ones of the last
  // track. The search must leave out the same ones, or its sums could not match; on a disc with
  // one track both limits apply.
  const int64_t skip = track == 1 ? TTrackChecksums::kSkippedAtStart : 0;
  const int64_t to = track == Tracks.Count ? samples - TTrackChecksums::kSkippedAtEnd : samples;
  // The drive's samples from Range before the track to Range after it, read as they come.
  std::vector<uint32_t> read(static_cast<std::size_t>(samples + 2 * Range));
  // read[0] is this sample of the drive. It can be negative for a track near the disc's start, and
  // ReadSamples then supplies zeros.
  const int64_t first = int64_t{entry.StartFrame} * kSamplesPerFrame - Range;
  frames_.resize(static_cast<std::size_t>(kReadFrames + 1) * kFrameBytes);
  // ReadSamples needs a track to note trouble in; the search does not use these notes.
  TRipTrack noted;
  for (int64_t at = 0; at < static_cast<int64_t>(read.size());) {
    if (cancelled_) {
      search.Error = "cancelled";
      return search;
    }
    const auto count = static_cast<int32_t>(std::min<int64_t>(
        int64_t{kReadFrames} * kSamplesPerFrame, static_cast<int64_t>(read.size()) - at));
    if (!ReadSamples(first + at, count, reinterpret_cast<uint8_t*>(read.data() + at), noted)) {
      search.Error = kRipDiscUnreadable;
      return search;
    }
    at += count;
  }
  // The v1 sum at each offset o (sample i of the track read as the drive's i + o): the sum
  // and the plain sum of the window move on by one sample in constant time.
  const auto n = static_cast<uint32_t>(to - skip);
  // Sample i of the window, as the drive's sample shifted by offset. With Range 2940, offset 0 and
  // skip 0, i = 1 is read[2940], the track's first sample.
  const auto at = [&](int64_t offset, int64_t i) {  // i from 1
    return read[static_cast<std::size_t>(Range + offset + skip + i - 1)];
  };
  // Both sums are meant to wrap at 32 bits, as the AccurateRip sum does; the subtractions in the
  // sliding step stay correct for the same reason.
  uint32_t sum = 0;
  uint32_t plain = 0;
  // Only the window at -Range is summed in full; each later one is derived from the one before.
  for (int64_t i = 1; i <= n; ++i) {
    sum += at(-Range, i) * static_cast<uint32_t>(i + skip);
    plain += at(-Range, i);
  }
  std::vector<uint32_t> crcs;
  for (const TAccurateRipPressing& pressing : answer.Pressings) {
    const TAccurateRipEntry& known = pressing[static_cast<std::size_t>(track - 1)];
    // Entries with a confidence of zero are left out, so their sum cannot pass for a match.
    if (known.Confidence > 0) crcs.push_back(known.Crc);
  }
  for (int64_t offset = -Range;; ++offset) {
    if (std::find(crcs.begin(), crcs.end(), sum) != crcs.end()) {
      // The strict comparison keeps the earlier of two equally near offsets: if -30 and +30 both
      // match, -30 stays.
      if (!search.Found || std::abs(offset) < std::abs(search.Offset)) {
        search.Found = true;
        search.Offset = static_cast<int32_t>(offset);
      }
    }
    // The last offset is compared but not moved on from: the step below takes a sample of the next
    // window, which at Range could lie past the end of read.
    if (offset == Range) break;
    // Window moves by one: every weight drops by one, a new sample comes in at weight n+skip.
    const uint32_t leaving = at(offset, 1);
    const uint32_t coming = at(offset + 1, n);
    // Taking off plain lowers every weight by one; the leaving sample had weight 1 + skip, so skip
    // times it must go too. With skip 0 and samples 5, 7, 2 followed by 4, sum is 25 and plain 14:
    // 25 - 14 + 3 * 4 = 23, which is 7 + 2 * 2 + 3 * 4. This needs the old plain, so plain is
    // updated afterwards.
    sum = sum - plain - leaving * static_cast<uint32_t>(skip) +
          coming * (n + static_cast<uint32_t>(skip));
    plain = plain - leaving + coming;
  }
  if (!search.Found) search.Error = "no offset within the range gives a sum the database knows";
  return search;
}

// Run calls this only with every track ripped, so position i in Result.Tracks is also the track's
// position in each pressing.
void TRipSession::CheckAccurateRip(TRipResult& Result) const {
  if (!LookUpTitles) {
    Result.AccurateRipNotChecked = "lookups are off";
    return;
  }
  if (!accurateRipId_) {
    Result.AccurateRipNotChecked = "the table of contents gives no AccurateRip ID";
    return;
  }
  const TAccurateRipAnswer answer = FetchAccurateRip(AccurateRipAddress(), *accurateRipId_);
  // A disc the database does not know is an answer, not a failure: it goes on to the verdicts.
  if (answer.Kind == TAccurateRipAnswer::kFailed) {
    Result.AccurateRipNotChecked = answer.Error;
    return;
  }
  // Until here the field holds its default, "the rip did not finish", which is what the log of a
  // cancelled or failed rip shows.
  Result.AccurateRipNotChecked.clear();
  for (std::size_t i = 0; i < Result.Tracks.size(); ++i) {
    TRipTrack& track = Result.Tracks[i];
    track.Verdict =
        AccurateRipVerdictOf(answer.Pressings, i, track.AccurateRipV1, track.AccurateRipV2);
  }
}

// Writes the track to a partial file block by block, summing as it goes, and renames it at the
// end. On false the track is not added to Result.Tracks, and Result.Error says why unless the rip
// was cancelled.
bool TRipSession::RipTrack(int32_t Track, int32_t Index, int64_t DoneFrames, int64_t TotalFrames,
                           TRipResult& Result) {
  const TTrackEntry& entry = Tracks.Entries[Track];
  TRipTrack ripped;
  ripped.Track = Track;
  ripped.Samples = int64_t{entry.LengthFrames} * kSamplesPerFrame;
  ripped.FileName = RipFileName(Track, DiscTitles.TrackTitles[Track],
                                options_.Format == TRipFormat::kFlac ? "flac" : "wav");
  // The drive is asked by the number in the disc's table of contents, which is kept apart from the
  // player's track number.
  ripped.Isrc = CdRom->ReadIsrc(entry.TocNumber);
  const std::string path = options_.Folder + "/" + ripped.FileName;
  // Hidden, and unique to this process, until it is whole.
  const std::string partial =
      options_.Folder + "/." + ripped.FileName + "." + std::to_string(getpid()) + ".part";
  platform::TFileHandle file(platform::CreateLockedFile(partial));
  if (!file.IsOpen()) {
    Result.Error = "cannot create " + partial + ": " + std::strerror(errno);
    return false;
  }
  const int64_t bytes = ripped.Samples * 4;
  // The limit is on uncompressed sound and holds for FLAC too, although its file would be smaller.
  if (bytes > TWavContainer::kMaxSoundBytes) {
    Result.Error = "track " + Number(Track) + " is longer than a file can hold";
    std::filesystem::remove(partial);
    return false;
  }
  std::unique_ptr<TRecordContainer> container;
  if (options_.Format == TRipFormat::kWav)
    container = std::make_unique<TWavContainer>(std::move(file), bytes);
  else
    container = std::make_unique<TFlacContainer>(std::move(file), TagsOf(ripped, discTags_));
  // The two flags mark the disc's first and last track, whose outer samples the AccurateRip sums
  // leave out; a disc with one track sets both.
  TTrackChecksums sums(ripped.Samples, Track == 1, Track == Tracks.Count);
  frames_.resize(static_cast<std::size_t>(kReadFrames + 1) * kFrameBytes);
  std::vector<uint8_t> block(static_cast<std::size_t>(kReadFrames) * kFrameBytes);
  int64_t written = 0;
  bool ok = true;
  // With a read offset of 30, a track at frame 1000 starts at the drive's sample 588000 + 30 =
  // 588030, in the middle of a frame.
  const int64_t first = int64_t{entry.StartFrame} * kSamplesPerFrame + options_.ReadOffset;
  for (int64_t sample = 0; sample < ripped.Samples && ok;) {
    if (cancelled_) {
      ok = false;
      break;
    }
    const auto count = static_cast<int32_t>(
        std::min<int64_t>(int64_t{kReadFrames} * kSamplesPerFrame, ripped.Samples - sample));
    if (!ReadSamples(first + sample, count, block.data(), ripped)) {
      Result.Error = kRipDiscUnreadable;
      ok = false;
      break;
    }
    // The sums take the very bytes that go into the file, including zeros beyond the disc's ends
    // and frames that were rescued.
    sums.Add(block.data(), int64_t{count} * 4);
    const TRecordContainer::TAppended appended =
        container->Append(block.data(), count * 4, static_cast<int32_t>(written));
    // A short write ends the rip. An Error of zero means the system reported nothing and the
    // container itself took no more, so its own text is used.
    if (appended.Bytes != count * 4) {
      Result.Error = "cannot write " + partial + ": " +
                     (appended.Error != 0 ? std::strerror(appended.Error) : container->FullText());
      ok = false;
      break;
    }
    written += count * 4;
    sample += count;
    if (progress_) {
      TRipProgress progress;
      progress.Track = Track;
      progress.TrackIndex = Index;
      progress.TrackCount = Tracks.Count;
      progress.TrackDone = static_cast<double>(sample) / static_cast<double>(ripped.Samples);
      // Earlier tracks count in full: halfway through the second of two tracks of 100 frames this
      // is (58800 + 29400) / 117600 = 0.75.
      progress.DiscDone = static_cast<double>(DoneFrames * kSamplesPerFrame + sample) /
                          static_cast<double>(TotalFrames * kSamplesPerFrame);
      progress_(progress);
    }
  }
  if (ok && !container->Finish(static_cast<int32_t>(written))) {
    Result.Error = "cannot finish " + partial;
    ok = false;
  }
  // The container took over the file handle, so it is destroyed before the file is renamed or
  // removed. Finish has to come before this, while the container still exists.
  container.reset();
  if (ok && !platform::RenameDurably(partial, path)) {
    Result.Error = "cannot name the file " + path + ": " + std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    // The error code keeps a failed removal from throwing, so the reason already in Result.Error
    // reaches the caller.
    std::error_code error;
    std::filesystem::remove(partial, error);
    return false;
  }
  ripped.Crc32 = sums.Crc32();
  ripped.AccurateRipV1 = sums.AccurateRipV1();
  ripped.AccurateRipV2 = sums.AccurateRipV2();
  Result.Tracks.push_back(std::move(ripped));
  return true;
}

namespace {

// Count goes up for each block, while the list stops growing at kMaxNamedBlocks; the log compares
// the two to see whether names are missing.
void Name(std::vector<int64_t>& Blocks, int32_t& Count, int64_t First) {
  ++Count;
  if (Blocks.size() < TRipTrack::kMaxNamedBlocks) Blocks.push_back(First);
}

}  // namespace

// Count frames from First into Into; with C2 error pointers asked for, C2Clean tells whether
// none was set (it is true otherwise).
bool TRipSession::ReadBlock(int64_t First, uint32_t Count, uint8_t* Into, bool& C2Clean) {
  C2Clean = true;
  // First must not be negative, as the cast would turn it into a huge frame number; ReadSamples
  // starts its reads at frame 0 or later.
  const auto first = static_cast<uint32_t>(First);
  if (!c2_) return CdRom->ReadCD(first, Count, Into, Count * static_cast<uint32_t>(kFrameBytes));
  // With pointers asked for, the reply alternates a frame's sound with its pointers, so the sound
  // has to be copied out frame by frame to lie without gaps in Into.
  constexpr std::size_t kStride = kFrameBytes + scsi::kC2PointerBytes;
  c2Reply_.resize(Count * kStride);
  if (!CdRom->ReadCD(first, Count, c2Reply_.data(), static_cast<uint32_t>(c2Reply_.size()), true))
    return false;
  for (std::size_t f = 0; f < Count; ++f) {
    const uint8_t* frame = c2Reply_.data() + f * kStride;
    std::memcpy(Into + f * kFrameBytes, frame, kFrameBytes);
    const uint8_t* pointers = frame + kFrameBytes;
    // One set bit in one frame marks the whole block, since blocks are compared and read again as
    // a whole.
    C2Clean = C2Clean && std::all_of(pointers, pointers + scsi::kC2PointerBytes,
                                     [](uint8_t bits) { return bits == 0; });
  }
  return true;
}

// The block's frames are read again, each time after a read far from them (10000 frames,
// 23 MB, more than a drive's cache holds), until a read equals one before it, neither with
// C2 errors.
void TRipSession::Confirm(int64_t First, uint32_t Count, uint8_t* Into, bool C2Clean,
                          TRipTrack& Noted) {
  struct TRead {
    std::vector<uint8_t> Bytes;
    bool C2Clean;
  };
  const std::size_t bytes = std::size_t{Count} * kFrameBytes;
  // The caller's read is the first entry, so the list is never empty and the very first repeat
  // already has something to agree with.
  std::vector<TRead> reads{{std::vector<uint8_t>(Into, Into + bytes), C2Clean}};
  bool c2Errors = !C2Clean;
  std::vector<uint8_t> elsewhere(kFrameBytes);
  // The distant read goes backwards where there is room: from 50000 to 40000, but from 5000 to
  // 15000. On a short disc it stops at the last audio frame.
  const int64_t away = First >= 10000 ? First - 10000 : std::min(First + 10000, discEndFrame_ - 1);
  bool agreed = false;
  // Counting starts at 1 because the caller's read was the first of the kSecureReads. A repeat
  // that fails uses up an attempt as well, so a bad spot cannot hold the loop.
  for (int attempt = 1; attempt < kSecureReads && !agreed; ++attempt) {
    // Neither the data nor the result matters; the read is there to push the block out of the
    // drive's cache, or the repeat could return the same cached bytes.
    CdRom->ReadCD(static_cast<uint32_t>(away), 1, elsewhere.data(), kFrameBytes);
    TRead again{std::vector<uint8_t>(bytes), true};
    if (!ReadBlock(First, Count, again.Bytes.data(), again.C2Clean)) continue;
    c2Errors = c2Errors || !again.C2Clean;
    // The new read is compared with every earlier clean one, not just the last: reads A, B, A
    // agree at the third.
    agreed = again.C2Clean && std::any_of(reads.begin(), reads.end(), [&](const TRead& earlier) {
               return earlier.C2Clean && earlier.Bytes == again.Bytes;
             });
    // Agreement at the first repeat is the normal case and is not noted.
    if (agreed && attempt > 1) Name(Noted.ReReadBlocks, Noted.ReReadCount, First);
    // Added after the comparison, as it would otherwise match itself. An agreed read thus ends up
    // last, where the search from the back finds it first.
    reads.push_back(std::move(again));
  }
  const auto kept =
      std::find_if(reads.rbegin(), reads.rend(), [](const TRead& read) { return read.C2Clean; });
  std::memcpy(Into, (kept != reads.rend() ? *kept : reads.back()).Bytes.data(), bytes);
  if (!agreed) Name(Noted.UnconfirmedBlocks, Noted.UnconfirmedCount, First);
  // Noted even when two clean reads agreed in the end, so a block can be in this list and in
  // ReReadBlocks.
  if (c2Errors) Name(Noted.C2Blocks, Noted.C2Count, First);
}

// The samples from FirstSample (of the drive's, offset included): the frames that hold them
// are read, frames before the disc's start or after its audio are zeros, and frames the drive
// will not give are rescued as the streaming thread rescues them.
bool TRipSession::ReadSamples(int64_t FirstSample, int32_t Samples, uint8_t* Out,
                              TRipTrack& Noted) {
  // Division in C++ rounds toward zero, so negative samples are rounded down by hand: sample -30
  // lies in frame -1, not in frame 0.
  const int64_t firstFrame = FirstSample >= 0
                                 ? FirstSample / kSamplesPerFrame
                                 : -((-FirstSample + kSamplesPerFrame - 1) / kSamplesPerFrame);
  const int64_t endSample = FirstSample + Samples;
  // Rounded up to take in a partly used last frame. From sample 588030, 9408 samples end at
  // 597438, so frames 1000 to 1016 are needed: 17 for a block of 16, which is why frames_ has room
  // for one more.
  const int64_t endFrame = (endSample + kSamplesPerFrame - 1) / kSamplesPerFrame;
  // Frames outside the disc are never written to below, so this is what makes them silence and
  // clears the previous block.
  std::fill(frames_.begin(), frames_.end(), 0);
  const int64_t readFirst = std::max<int64_t>(firstFrame, 0);
  const int64_t readEnd = std::min(endFrame, discEndFrame_);
  for (int64_t f = firstFrame; f < endFrame; ++f) {
    if (f < readFirst || f >= readEnd) {
      // Only the part of the frame that was asked for counts: with an offset of 667 the last track
      // runs over by one whole frame and 79 samples, noted as 588 + 79 = 667 zeros.
      const int64_t from = std::max(f * kSamplesPerFrame, FirstSample);
      const int64_t to = std::min((f + 1) * kSamplesPerFrame, endSample);
      Noted.ZeroSamples += to - from;
    }
  }
  if (readEnd > readFirst) {
    // Leaves room in front for frames before the disc's start, which keep their zeros.
    uint8_t* into = frames_.data() + (readFirst - firstFrame) * kFrameBytes;
    const auto count = static_cast<uint32_t>(readEnd - readFirst);
    bool read = false;
    bool c2Clean = true;
    for (int attempt = 0; attempt < kReadAttempts && !read; ++attempt)
      read = ReadBlock(readFirst, count, into, c2Clean);
    // Only a block that was read in full is confirmed; one that goes to the rescue below is not
    // compared.
    if (read && options_.Secure) Confirm(readFirst, count, into, c2Clean, Noted);
    if (!read) {
      // Tells a bad spot from a drive that is no longer ready. Without it, a disc taken out midway
      // could be treated as a run of unreadable frames.
      if (!CdRom->TestUnitReady()) return false;
      RescueFrames(
          [](int64_t first, int32_t n, uint8_t* out) {
            return CdRom->ReadCD(static_cast<uint32_t>(first), static_cast<uint32_t>(n), out,
                                 static_cast<uint32_t>(n) * kFrameBytes);
          },
          readFirst, static_cast<int32_t>(count), into,
          [&Noted](int64_t first, int32_t n) { NoteUnreadable(Noted.Unreadable, first, n); });
    }
  }
  // Drops the samples before FirstSample in its frame: for 588030 in frame 1000 that is 30
  // samples, or 120 bytes.
  std::memcpy(Out, frames_.data() + (FirstSample - firstFrame * kSamplesPerFrame) * 4,
              static_cast<std::size_t>(Samples) * 4);
  return true;
}
