#include "audio/recorder.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "audio/effect_settings.h"
#include "audio/stream_state.h"
#include "audio/wav_container.h"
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

// The open file's container, none when no file is open. Set before Recording is raised; the
// streaming thread writes a block only after it has seen Recording (acquire), so the flag
// orders the two.
std::unique_ptr<TRecordContainer> RecordStream;
// Why the last file's container refuses a block, for the message after its stop.
// User-interface thread.
std::string RecordFullText;

// The whole seconds of the range just loaded, in bytes: what the file claims until the stop
// gives the exact size.
int64_t ProvisionalSoundBytes() {
  return int64_t{RangeLength.load() / kFramesPerSecond} * kBytesPerSecond;
}

// The container for a new file: every name records WAV, taken as given (no extension added).
std::unique_ptr<TRecordContainer> NewContainer(platform::TFileHandle File) {
  return std::make_unique<TWavContainer>(std::move(File), ProvisionalSoundBytes());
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
  platform::TFileHandle file(platform::CreateLockedFile(EffectSettings.RecordFileName));
  if (!file.IsOpen()) {
    ShowMessage(kWriteFailed);
    return;
  }
  RecordStream = NewContainer(std::move(file));
  RecordFullText = RecordStream->FullText();
  RecordedFileName = EffectSettings.RecordFileName;
  Recording.store(true, std::memory_order_release);
}

void StopRecording() {
  if (!Recording.load()) return;
  // Lowered before the close, so no block can reach a file that is gone.
  Recording.store(false);
  const std::unique_ptr<TRecordContainer> container = std::move(RecordStream);
  if (!container->Finish(RecordedBytes.load())) {
    RecordFinishFailed = true;
    ShowMessage(kWriteFailed);
  }
}

int32_t WriteRecordBlock(const void* Data, int32_t Length) {
  if (RecordStream == nullptr) {
    CutShort(EBADF);
    return 0;
  }
  const TRecordContainer::TAppended appended =
      RecordStream->Append(Data, Length, RecordedBytes.load());
  RecordedBytes.fetch_add(appended.Bytes);
  if (appended.Bytes != Length) CutShort(appended.Error);
  return appended.Bytes;
}

std::string RecordCutShortText() {
  const int error = RecordCutError.load();
  return std::string(kWriteFailed) + " " + RecordedFileName + ": " +
         (error != 0 ? std::strerror(error) : RecordFullText);
}

void NoteUnreadableFrames(int64_t FirstFrame, int32_t Frames) {
  NoteUnreadable(UnreadableFrames, FirstFrame, Frames);
}

void NoteUnreadable(TUnreadableFrames& Noted, int64_t FirstFrame, int32_t Frames) {
  Noted.Frames += Frames;
  const int64_t LastFrame = FirstFrame + Frames - 1;
  if (Noted.RangeCount > 0 && Noted.Ranges[Noted.RangeCount - 1].LastFrame + 1 == FirstFrame) {
    Noted.Ranges[Noted.RangeCount - 1].LastFrame = LastFrame;
  } else if (Noted.RangeCount < TUnreadableFrames::kMaxRanges) {
    Noted.Ranges[Noted.RangeCount++] = {FirstFrame, LastFrame};
  }
}
