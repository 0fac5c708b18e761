#include "audio/recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "audio/effect_settings.h"
#include "audio/stream_state.h"
#include "audio/wav_file.h"
#include "platform/cd_audio.h"
#include "platform/emulated/cue_image.h"
#include "platform/file_io.h"
#include "platform/message_box.h"

std::atomic<bool> Recording{false};
std::atomic<int32_t> RecordedBytes{0};
std::atomic<bool> RecordCutShort{false};
std::atomic<int> RecordCutError{0};
bool RecordFinishFailed = false;
TUnreadableFrames UnreadableFrames;
std::string RecordedFileName;

namespace {

constexpr char kWriteFailed[] = "Can't write the wave file";
constexpr int32_t kMaxDataSize = std::numeric_limits<int32_t>::max();

// The open WAV file, -1 when none. Set before Recording is raised; the streaming thread writes
// a block only after it has seen Recording (acquire), so the flag orders the two.
int RecordStream = -1;

// The whole seconds of the range just loaded, in bytes: what the file claims until the stop
// writes the exact size. A range from a damaged table of contents stays within what the header
// can state.
uint32_t ProvisionalDataSize() {
  const int64_t Bytes = int64_t{RangeLength.load() / kFramesPerSecond} * kBytesPerSecond;
  return static_cast<uint32_t>(std::clamp<int64_t>(Bytes, 0, kMaxDataSize));
}

// Writes the exact header, flushes and closes. False when any step failed: the header on disk
// may then not match the data.
bool FinishWavFile(int Fd, uint32_t DataSize) {
  if (WriteWavHeader(Fd, DataSize)) return platform::SyncAndClose(Fd);
  platform::CloseFile(Fd);
  return false;
}

// Opening a disc's own file for writing would empty it under the drive that plays it.
bool IsDiscImageFile(const std::string& FileName) {
  for (const std::string& ImageFile : emulated::OpenImageFiles()) {
    if (platform::IsSameFile(FileName, ImageFile)) {
      ShowMessage("Can't record onto " + ImageFile + ": it is the disc being played");
      return true;
    }
  }
  return false;
}

void CutShort(int Error) {
  RecordCutError.store(Error);
  RecordCutShort.store(true);
}

}  // namespace

void StartRecording() {
  if (!EffectSettings.RecordOn.load() || EffectSettings.RecordFileName.empty()) return;
  // A recording left open between tracks goes on into the same file.
  if (Recording.load()) return;
  if (IsDiscImageFile(EffectSettings.RecordFileName)) return;
  RecordedBytes.store(0);
  RecordCutShort.store(false);
  RecordFinishFailed = false;
  UnreadableFrames = TUnreadableFrames{};
  const int Fd = platform::CreateLockedFile(EffectSettings.RecordFileName);
  if (Fd < 0) {
    ShowMessage(kWriteFailed);
    return;
  }
  // The provisional header's result is left alone: a disk too full for it fails the first block
  // too, which ends the range. Should space come back, the audio still starts after the
  // header's place and the stop writes the header whole.
  WriteWavHeader(Fd, ProvisionalDataSize());
  RecordStream = Fd;
  RecordedFileName = EffectSettings.RecordFileName;
  Recording.store(true, std::memory_order_release);
}

void StopRecording() {
  if (!Recording.load()) return;
  // Lowered before the close, so no block can reach a descriptor number the system reuses.
  Recording.store(false);
  const int Fd = std::exchange(RecordStream, -1);
  if (!FinishWavFile(Fd, static_cast<uint32_t>(RecordedBytes.load()))) {
    RecordFinishFailed = true;
    ShowMessage(kWriteFailed);
  }
}

int32_t WriteRecordBlock(const void* Data, int32_t Length) {
  // RecordedBytes is what the final header states: a block that would carry it past what it
  // can hold is refused whole rather than making the header lie.
  if (Length > kMaxDataSize - RecordedBytes.load()) {
    CutShort(0);
    return 0;
  }
  // Each block goes to its own place after the header, whatever an earlier failed write left.
  const int64_t Offset = int64_t{sizeof(TWavHeader)} + RecordedBytes.load();
  errno = 0;
  const auto Written = static_cast<int32_t>(
      platform::WriteFullyAt(RecordStream, Data, static_cast<std::size_t>(Length), Offset));
  const int error = errno;
  RecordedBytes.fetch_add(Written);
  if (Written != Length) CutShort(error != 0 ? error : EIO);
  // The header follows every block, so a program killed between blocks leaves a file whose
  // header counts the audio before it. The block reaches the disk before the header that counts
  // it, so after a power cut the header never claims audio the disk lost. The header lies inside
  // the file, so a full disk does not stop it.
  if (Written > 0) {
    platform::SyncData(RecordStream);
    WriteWavHeader(RecordStream, static_cast<uint32_t>(RecordedBytes.load()));
  }
  return Written;
}

std::string RecordCutShortText() {
  const int error = RecordCutError.load();
  return std::string(kWriteFailed) + " " + RecordedFileName + ": " +
         (error != 0 ? std::strerror(error) : "it holds as much as a WAV file can state");
}

void NoteUnreadableFrames(int64_t FirstFrame, int32_t Frames) {
  TUnreadableFrames& Noted = UnreadableFrames;
  Noted.Frames += Frames;
  const int64_t LastFrame = FirstFrame + Frames - 1;
  if (Noted.RangeCount > 0 && Noted.Ranges[Noted.RangeCount - 1].LastFrame + 1 == FirstFrame) {
    Noted.Ranges[Noted.RangeCount - 1].LastFrame = LastFrame;
  } else if (Noted.RangeCount < TUnreadableFrames::kMaxRanges) {
    Noted.Ranges[Noted.RangeCount++] = {FirstFrame, LastFrame};
  }
}
