#include "platform/waveout/alsa_sink.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <utility>

#include "platform/cd_audio.h"

namespace waveout {
namespace {

constexpr unsigned kLatencyMicroseconds = 200000;

class TAlsaSink : public TWaveSink {
 public:
  TAlsaSink(snd_pcm_t* pcm, std::string name) : pcm_(pcm), name_(std::move(name)) {}
  ~TAlsaSink() override { snd_pcm_close(pcm_); }

  // Underruns and suspends are recovered from; an error that recovering does not cure (the
  // device is gone) ends the sink.
  bool Play(const uint8_t* data, uint32_t length) override {
    sinceMeasured_ += length;
    if (!failure_.empty()) return false;
    snd_pcm_uframes_t frames = length / kBytesPerSampleFrame;
    bool recovered = false;
    while (frames > 0) {
      snd_pcm_sframes_t done = snd_pcm_writei(pcm_, data, frames);
      if (done >= 0) {
        data += done * kBytesPerSampleFrame;
        frames -= done;
        recovered = false;
        continue;
      }
      int error = static_cast<int>(done);
      // A second failure with no sample written in between means recovering does not help.
      if (recovered || snd_pcm_recover(pcm_, error, 1) < 0) return Fail(error);
      recovered = true;
    }
    return true;
  }

  // Once the device has failed, the delay last measured and everything given since, so a
  // replay repeats rather than skips.
  uint32_t Unplayed() override {
    snd_pcm_sframes_t delay = 0;
    if (!failure_.empty() || snd_pcm_delay(pcm_, &delay) < 0) {
      return static_cast<uint32_t>(unplayed_ + sinceMeasured_);
    }
    unplayed_ = delay > 0 ? static_cast<uint64_t>(delay) * kBytesPerSampleFrame : 0;
    sinceMeasured_ = 0;
    return static_cast<uint32_t>(unplayed_);
  }

  void Drop() override {
    unplayed_ = sinceMeasured_ = 0;
    Stop();
  }

  // A stopped stream: the card (or the server behind the PCM) may rest.
  void Rest() override { Stop(); }

  std::string Failure() override { return failure_; }

 private:
  void Stop() {
    if (!failure_.empty()) return;
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
  }

  bool Fail(int error) {
    failure_ = "the ALSA device " + name_ + " failed (" + snd_strerror(error) + ")";
    return false;
  }

  snd_pcm_t* pcm_;
  std::string name_;
  std::string failure_;
  uint64_t unplayed_ = 0;       // bytes not heard when last measured
  uint64_t sinceMeasured_ = 0;  // given to Play since then
};

// ALSA starts a stream only once its buffer is nearly full; the last samples of a track may
// never fill it, so the stream starts with the first frame written.
int StartAtFirstFrame(snd_pcm_t* pcm) {
  snd_pcm_sw_params_t* params = nullptr;
  int error = snd_pcm_sw_params_malloc(&params);
  if (error < 0) return error;
  error = snd_pcm_sw_params_current(pcm, params);
  if (error >= 0) error = snd_pcm_sw_params_set_start_threshold(pcm, params, 1);
  if (error >= 0) error = snd_pcm_sw_params(pcm, params);
  snd_pcm_sw_params_free(params);
  return error;
}

int Configure(snd_pcm_t* pcm) {
  int error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                 kChannels, kSampleRate, 1, kLatencyMicroseconds);
  return error < 0 ? error : StartAtFirstFrame(pcm);
}

MMRESULT OpenError(int error, std::string& Why) {
  Why = snd_strerror(error);
  return error == -EBUSY ? MMSYSERR_ALLOCATED : MMSYSERR_NODRIVER;
}

}  // namespace

MMRESULT OpenAlsaSink(const std::string& Name, std::unique_ptr<TWaveSink>& Sink, std::string& Why) {
  snd_pcm_t* pcm = nullptr;
  int error = snd_pcm_open(&pcm, Name.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
  if (error < 0) return OpenError(error, Why);
  error = Configure(pcm);
  if (error < 0) {
    Why = std::string("refuses 44100 Hz 16-bit stereo: ") + snd_strerror(error);
    snd_pcm_close(pcm);
    return WAVERR_BADFORMAT;
  }
  Sink = std::make_unique<TAlsaSink>(pcm, Name);
  return MMSYSERR_NOERROR;
}

}  // namespace waveout
