/*
 * Renders the pieces, writes them as one run of equal-sized sectors and describes that file in a
 * cue sheet. The .bin comes first, because writing the audio is what fills the track list with
 * lengths, and the sheet's start times are running sums of those. The data track's start is worked
 * out both in WriteData and in DemoCueSheet, as the audio frames plus the pregap, and the two must
 * stay in step.
 */
#include "tools/demo_disc/disc_writer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/emulated/cd_sector.h"
#include "platform/emulated/msf.h"
#include "tools/demo_disc/tracks.h"

namespace demo {
namespace {

std::string TrackHeader(int number, const char* type) {
  return "  TRACK " + std::string(number < 10 ? "0" : "") + std::to_string(number) + " " + type +
         "\n";
}

// The user data of the data track: a readable note, repeated, numbered by sector.
void FillUserData(int64_t sector, uint8_t* data) {
  const std::string line = "Velora demo disc, data track, sector " + std::to_string(sector) +
                           ". This track holds no music; a player lists only the audio "
                           "tracks.\n";
  for (std::size_t i = 0; i < emulated::kMode1UserDataBytes; ++i)
    data[i] = line[i % line.size()];
}

bool WriteAudio(std::ofstream& bin, std::vector<AudioTrack>& tracks) {
  for (const Piece& piece : DemoPieces()) {
    std::vector<uint8_t> pcm = piece.make().ToPcm();
    // Pads with zero bytes, which are silence, up to a whole frame, so the next track starts on a
    // sector boundary: at 2352 bytes a frame, 5000 bytes grow to 7056, three frames.
    pcm.resize((pcm.size() + kFrameBytes - 1) / kFrameBytes * kFrameBytes, 0);
    bin.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
    tracks.push_back({piece.title, static_cast<int64_t>(pcm.size() / kFrameBytes)});
  }
  return static_cast<bool>(bin);
}

bool WriteData(std::ofstream& bin, int64_t firstLba) {
  uint8_t sector[kFrameBytes] = {};
  // The buffer is still all zeros here, which makes the pregap silent; the data loop below then
  // overwrites it.
  for (int64_t i = 0; i < kDataPregapFrames; ++i)
    bin.write(reinterpret_cast<char*>(sector), kFrameBytes);
  const int64_t start = firstLba + kDataPregapFrames;
  for (int64_t i = 0; i < kDataFrames; ++i) {
    FillUserData(i, sector + emulated::kMode1UserDataOffset);
    // The note counts from 0 within the track, but the encoder gets the sector's place in the
    // whole file.
    emulated::EncodeMode1Sector(static_cast<int32_t>(start + i), sector);
    bin.write(reinterpret_cast<char*>(sector), kFrameBytes);
  }
  return static_cast<bool>(bin);
}

bool WriteBin(const std::string& path, std::vector<AudioTrack>& tracks) {
  std::ofstream bin(path, std::ios::binary | std::ios::trunc);
  if (!bin || !WriteAudio(bin, tracks)) return false;
  int64_t frames = 0;
  for (const AudioTrack& track : tracks)
    frames += track.frames;
  // Flushing here brings out a late write error, which the destructor would swallow.
  return WriteData(bin, frames) && bin.flush();
}

}  // namespace

std::string DemoCueSheet(const std::string& binName, const std::vector<AudioTrack>& tracks) {
  std::string sheet =
      "REM Velora demo disc, made by velora-make-demo-disc\n"
      "PERFORMER \"Velora\"\n"
      "TITLE \"Velora Demo Disc\"\n"
      "FILE \"" +
      binName + "\" BINARY\n";
  int64_t frame = 0;
  int number = 1;
  for (const AudioTrack& track : tracks) {
    sheet += TrackHeader(number++, "AUDIO") + "    TITLE \"" + track.title + "\"\n" +
             "    INDEX 01 " + emulated::CueTime(frame) + "\n";
    // With two tracks of 2550 and 1650 frames the audio indexes are 0 and 2550, and the data
    // track's is 4350.
    frame += track.frames;
  }
  // The gap before the data track has no INDEX 00, so it is silence at the end of the last
  // song: a player that reads a track up to the next one's start never meets a data sector.
  sheet += TrackHeader(number, "MODE1/2352") + "    TITLE \"Data\"\n" + "    INDEX 01 " +
           emulated::CueTime(frame + kDataPregapFrames) + "\n";
  return sheet;
}

bool WriteDemoDisc(const std::string& cuePath, std::string& error) {
  const std::string binPath = std::filesystem::path(cuePath).replace_extension(".bin").string();
  std::vector<AudioTrack> tracks;
  if (!WriteBin(binPath, tracks)) {
    error = "cannot write " + binPath + ": " + std::strerror(errno);
    return false;
  }
  std::ofstream cue(cuePath, std::ios::trunc);
  cue << DemoCueSheet(std::filesystem::path(binPath).filename().string(), tracks);
  // A failed open is caught here too, since the stream stays failed through the write and the
  // flush.
  if (cue.flush()) return true;
  error = "cannot write " + cuePath + ": " + std::strerror(errno);
  return false;
}

}  // namespace demo
