#include "platform/waveout/pulse_sink.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/cd_audio.h"

namespace waveout {
namespace {

// As much sound as the ALSA output holds: enough to ride out a busy moment of the machine,
// little enough that a jump is heard at once.
constexpr pa_usec_t kTargetLatency = 200000;
// A server that takes the connection but does not answer counts as none.
constexpr pa_usec_t kConnectTimeout = 2000000;
// The name of the player's icon in the icon theme (packaging/ installs it under this name).
constexpr const char* kIconName = "velora";

constexpr pa_sample_spec kSampleFormat = {PA_SAMPLE_S16LE, kSampleRate, kChannels};

void SetProperties(pa_proplist* Properties) {
  pa_proplist_sets(Properties, PA_PROP_APPLICATION_NAME, "Velora");
  pa_proplist_sets(Properties, PA_PROP_APPLICATION_ID, VELORA_APP_ID);
  pa_proplist_sets(Properties, PA_PROP_APPLICATION_ICON_NAME, kIconName);
  pa_proplist_sets(Properties, PA_PROP_MEDIA_ROLE, "music");
}

// The threaded main loop and the context live as long as the sink; the stream is made for
// playing and closed whenever everything given has been heard (a corked stream does not let
// PipeWire's pulse server idle the sink), and made again at the next Play. Every call on them
// but the loop's own is made with the loop locked; the callbacks only wake the waiter.
class TPulseSink : public TWaveSink {
 public:
  ~TPulseSink() override {
    if (loop_ == nullptr) return;
    pa_threaded_mainloop_lock(loop_);
    CloseStream();
    if (context_ != nullptr) {
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
  }

  // Connects the context, then a stream to see that the server takes it, each waited for;
  // false with the reason in Why.
  bool Open(const std::string& SinkName, std::string& Why) {
    sinkName_ = SinkName;
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) return Refuse("cannot make a main loop", Why);
    pa_proplist* properties = pa_proplist_new();
    SetProperties(properties);
    context_ =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Velora", properties);
    pa_proplist_free(properties);
    if (context_ == nullptr) return Refuse("cannot make a context", Why);
    pa_context_set_state_callback(context_, &TPulseSink::Wake, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      return Refuse(pa_strerror(pa_context_errno(context_)), Why);
    }
    Locked locked(loop_);
    bool opened = pa_threaded_mainloop_start(loop_) >= 0 && Within(&TPulseSink::WaitForContext) &&
                  Within(&TPulseSink::OpenStream);
    if (!opened) Why = Reason();
    return opened;
  }

  bool Play(const uint8_t* data, uint32_t length) override {
    Locked locked(loop_);
    given_ += length;
    sinceMeasured_ += length;
    if (!Good()) return Fail();
    if (length == 0) return true;
    if (stream_ == nullptr && !Within(&TPulseSink::OpenStream)) return Fail();
    if (corked_) Cork(false);
    while (length > 0 && !interrupted_) {
      if (!Good()) return Fail();
      size_t room = pa_stream_writable_size(stream_);
      if (room == static_cast<size_t>(-1)) return Fail();
      size_t bytes = std::min<size_t>(room, length) / kBytesPerSampleFrame * kBytesPerSampleFrame;
      if (bytes == 0) {
        pa_threaded_mainloop_wait(loop_);
        continue;
      }
      if (pa_stream_write(stream_, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) return Fail();
      drained_ = false;
      data += bytes;
      length -= static_cast<uint32_t>(bytes);
    }
    return true;
  }

  // The server's latency: what has been written and not heard, and a margin, since what it
  // reports can lag behind what it has really played out of its own buffers: the sound of a
  // failure is then played again rather than lost. Once the server is gone, the last measure
  // and everything given since.
  uint32_t Unplayed() override {
    Locked locked(loop_);
    pa_usec_t latency = 0;
    int negative = 0;
    if (Good() && (stream_ == nullptr || drained_)) return 0;
    if (!Good() || pa_stream_get_latency(stream_, &latency, &negative) < 0) {
      return static_cast<uint32_t>(std::min(given_, unplayed_ + sinceMeasured_));
    }
    uint64_t bytes =
        (negative ? 0 : pa_usec_to_bytes(latency, &kSampleFormat)) + kUnheardMarginBytes;
    unplayed_ = std::min(given_, bytes);
    sinceMeasured_ = 0;
    return static_cast<uint32_t>(unplayed_);
  }

  void Drop() override {
    Locked locked(loop_);
    interrupted_ = false;
    given_ = unplayed_ = sinceMeasured_ = 0;
    if (Good() && stream_ != nullptr) Forget(pa_stream_flush(stream_, nullptr, nullptr));
  }

  void Interrupt() override {
    Locked locked(loop_);
    interrupted_ = true;
    pa_threaded_mainloop_signal(loop_, 0);
  }

  std::string Failure() override {
    Locked locked(loop_);
    return failure_;
  }

  // Everything has been heard: without a stream the server can suspend the device.
  void Rest() override {
    Locked locked(loop_);
    CloseStream();
  }

 private:
  class Locked {
   public:
    explicit Locked(pa_threaded_mainloop* Loop) : loop_(Loop) { pa_threaded_mainloop_lock(loop_); }
    ~Locked() { pa_threaded_mainloop_unlock(loop_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    pa_threaded_mainloop* loop_;
  };

  static void Wake(pa_context*, void* Self) { static_cast<TPulseSink*>(Self)->Signal(); }
  static void WakeStream(pa_stream*, void* Self) { static_cast<TPulseSink*>(Self)->Signal(); }
  static void WakeWritable(pa_stream*, size_t, void* Self) {
    static_cast<TPulseSink*>(Self)->Signal();
  }
  static void Drained(pa_stream*, void* Self) { static_cast<TPulseSink*>(Self)->drained_ = true; }
  static void TimedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* Self) {
    auto* sink = static_cast<TPulseSink*>(Self);
    sink->timedOut_ = true;
    sink->Signal();
  }
  void Signal() { pa_threaded_mainloop_signal(loop_, 0); }

  static void Forget(pa_operation* Operation) {
    if (Operation != nullptr) pa_operation_unref(Operation);
  }

  void Cork(bool Corked) {
    corked_ = Corked;
    Forget(pa_stream_cork(stream_, Corked ? 1 : 0, nullptr, nullptr));
  }

  // Step, given at most kConnectTimeout to succeed.
  bool Within(bool (TPulseSink::*Step)()) {
    timedOut_ = false;
    pa_time_event* timeout =
        pa_context_rttime_new(context_, pa_rtclock_now() + kConnectTimeout, &TimedOut, this);
    bool done = (this->*Step)();
    if (timeout != nullptr) pa_threaded_mainloop_get_api(loop_)->time_free(timeout);
    return done;
  }

  bool WaitForContext() {
    for (;;) {
      pa_context_state_t state = pa_context_get_state(context_);
      if (state == PA_CONTEXT_READY) return true;
      if (!PA_CONTEXT_IS_GOOD(state) || timedOut_) return false;
      pa_threaded_mainloop_wait(loop_);
    }
  }

  // The stream starts corked: nothing is played before the first block. Playback starts with
  // the first frame written (as the ALSA output does), so the end of a track that does not
  // fill the buffer is heard too; after an underrun it waits for the next frame again.
  bool OpenStream() {
    pa_proplist* properties = pa_proplist_new();
    SetProperties(properties);
    stream_ = pa_stream_new_with_proplist(context_, "Velora", &kSampleFormat, nullptr, properties);
    pa_proplist_free(properties);
    if (stream_ == nullptr) return false;
    corked_ = true;
    drained_ = false;
    pa_stream_set_state_callback(stream_, &TPulseSink::WakeStream, this);
    pa_stream_set_write_callback(stream_, &TPulseSink::WakeWritable, this);
    pa_stream_set_underflow_callback(stream_, &TPulseSink::Drained, this);
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatency, &kSampleFormat));
    buffer.prebuf = kBytesPerSampleFrame;
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(stream_, sinkName_.empty() ? nullptr : sinkName_.c_str(),
                                   &buffer, flags, nullptr, nullptr) >= 0) {
      for (;;) {
        pa_stream_state_t state = pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY) return true;
        if (!PA_STREAM_IS_GOOD(state) || timedOut_) break;
        pa_threaded_mainloop_wait(loop_);
      }
    }
    CloseStream();
    return false;
  }

  void CloseStream() {
    if (stream_ == nullptr) return;
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }

  bool Good() const {
    return pa_context_get_state(context_) == PA_CONTEXT_READY &&
           (stream_ == nullptr || pa_stream_get_state(stream_) == PA_STREAM_READY);
  }

  std::string Reason() const {
    if (timedOut_) return "the server did not answer";
    int error = pa_context_errno(context_);
    return error != PA_OK ? pa_strerror(error) : "the stream was refused";
  }

  static bool Refuse(const char* Reason, std::string& Why) {
    Why = Reason;
    return false;
  }

  bool Fail() {
    if (failure_.empty()) {
      failure_ = std::string("the sound server stopped taking sound (") +
                 pa_strerror(pa_context_errno(context_)) + ")";
    }
    return false;
  }

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  std::string sinkName_;  // empty for the server's default sink
  bool timedOut_ = false;
  bool corked_ = true;
  bool drained_ = false;  // the server ran out of our sound since the last write
  std::string failure_;
  std::atomic<bool> interrupted_{false};
  uint64_t given_ = 0;          // bytes given to Play since the last Drop
  uint64_t unplayed_ = 0;       // of those, not heard when last measured
  uint64_t sinceMeasured_ = 0;  // given since then
};

}  // namespace

MMRESULT OpenPulseSink(const std::string& SinkName, std::unique_ptr<TWaveSink>& Sink,
                       std::string& Why) {
  auto sink = std::make_unique<TPulseSink>();
  if (!sink->Open(SinkName, Why)) return MMSYSERR_NODRIVER;
  Sink = std::move(sink);
  return MMSYSERR_NOERROR;
}

}  // namespace waveout
