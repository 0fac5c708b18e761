// Cue sheets that name sound files (WAVE, AIFF, a FLAC file behind WAVE as rippers write it),
// made here with libsndfile: the image drive answers READ TOC and READ CD from them exactly as
// from the same sheet rewritten with BIN files of the same samples, its track starts equal
// what cdrdao reads from the sheet where cdrdao accepts it, and every sheet that cannot be a
// CD is refused with a message that names the file.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/emulated/cue_image.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/scsi/byte_order.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

using namespace aspi;
using namespace emulated;
using namespace scsi;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int kSamplesPerFrame = 588;

struct SoundFile {
  const char* name;
  int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  int64_t samples = 0;  // stereo sample frames
  int rate = 44100;
  int channels = 2;
};

// The samples of file `file`: a pattern of its number and the place, left and right apart.
int16_t Sample(int file, int64_t i) {
  return static_cast<int16_t>((file + 1) * 4099 + i * 37);
}

void WriteSound(const std::string& path, const SoundFile& sound, int file) {
  SF_INFO info{};
  info.samplerate = sound.rate;
  info.channels = sound.channels;
  info.format = sound.format;
  SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << path << ": " << sf_strerror(nullptr);
  std::vector<short> samples(static_cast<std::size_t>(sound.samples * sound.channels));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = Sample(file, static_cast<int64_t>(i));
  EXPECT_EQ(sf_writef_short(out, samples.data(), sound.samples), sound.samples);
  sf_close(out);
}

// The same samples as a BIN file: little-endian, the last frame filled up with silence.
void WriteBin(const std::string& path, const SoundFile& sound, int file) {
  const int64_t frames = (sound.samples + kSamplesPerFrame - 1) / kSamplesPerFrame;
  Bytes bytes(static_cast<std::size_t>(frames) * kFrameBytes, 0);
  for (int64_t i = 0; i < sound.samples * 2; ++i) {
    const auto value = static_cast<uint16_t>(Sample(file, i));
    bytes[2 * i] = static_cast<uint8_t>(value & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(value >> 8);
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

// A sheet whose FILE lines name the sounds by {0}, {1}, ... and their keyword by {T}.
std::string Fill(std::string sheet, const std::vector<std::string>& names,
                 const std::string& type) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    for (std::size_t at; (at = sheet.find(mark)) != std::string::npos;)
      sheet.replace(at, mark.size(), names[i]);
  }
  for (std::size_t at; (at = sheet.find("{T}")) != std::string::npos;)
    sheet.replace(at, 3, type);
  return sheet;
}

struct Shape {
  const char* name;
  std::vector<SoundFile> sounds;
  const char* sheet;
  std::vector<int> trackNumbers;
  // cdrdao 1.2.4 reads neither FLAC nor AIFF, nor an INDEX 00 in the previous file.
  bool cdrdaoReads;
};

constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int kAiff = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;

const Shape kShapes[] = {
    // One file per track as EAC writes it: INDEX 00 of tracks 2 and 3 at the end of the file
    // before, the last file not a whole number of frames.
    {"OneWavPerTrackGapInThePreviousFile",
     {{"01.wav", kWav, 200 * 588}, {"02.wav", kWav, 150 * 588}, {"03.wav", kWav, 100 * 588 + 300}},
     "FILE \"{0}\" {T}\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
     "  TRACK 02 AUDIO\n    INDEX 00 00:02:00\n"
     "FILE \"{1}\" {T}\n    INDEX 01 00:00:00\n"
     "  TRACK 03 AUDIO\n    INDEX 00 00:01:50\n"
     "FILE \"{2}\" {T}\n    INDEX 01 00:00:00\n",
     {1, 2, 3},
     false},
    // A FLAC file behind the WAVE keyword, as CUETools and XLD sheets have it.
    {"FlacFileNamedWave",
     {{"disc.flac", kFlac, 300 * 588 + 17}},
     "FILE \"{0}\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 00 00:02:00\n"
     "INDEX 01 00:02:20\n",
     {1, 2},
     false},
    // libcdio's own test sheet starts at track 4.
    {"FirstTrackFour",
     {{"disc.wav", kWav, 180 * 588}},
     "FILE \"{0}\" {T}\nTRACK 04 AUDIO\nINDEX 01 00:00:00\nTRACK 05 AUDIO\nINDEX 01 00:01:00\n",
     {4, 5},
     true},
    // Gaps that are in no file: silence before track 2 and after it.
    {"PregapAndPostgap",
     {{"a.wav", kWav, 100 * 588}, {"b.wav", kWav, 90 * 588}},
     "FILE \"{0}\" {T}\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
     "FILE \"{1}\" {T}\nTRACK 02 AUDIO\nPREGAP 00:02:00\nINDEX 01 00:00:00\nPOSTGAP 00:00:30\n"
     "TRACK 03 AUDIO\nINDEX 01 00:01:00\n",
     {1, 2, 3},
     true},
    {"AiffFile",
     {{"disc.aiff", kAiff, 120 * 588}},
     "FILE \"{0}\" AIFF\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n",
     {1, 2},
     false},
};

struct TocEntry {
  int number;
  uint32_t lba;
};

Bytes Execute(EmulatedHostAdapter& adapter, uint8_t target, const Bytes& cdb, uint32_t length,
              bool mayFail = false) {
  ScsiCommand command;
  command.target = target;
  std::copy(cdb.begin(), cdb.end(), command.cdb);
  Bytes data(length);
  command.data = data.data();
  command.dataLength = length;
  adapter.Execute(command);
  if (command.srbStatus != SS_COMP && !mayFail)
    ADD_FAILURE() << "opcode " << int(cdb[0]) << " failed";
  data.resize(command.transferred);
  return data;
}

std::vector<TocEntry> TocOf(const Bytes& reply) {
  std::vector<TocEntry> entries;
  for (std::size_t at = 4; at + 8 <= reply.size(); at += 8)
    entries.push_back({reply[at + 2], BigEndian32(&reply[at + 4])});
  return entries;
}

// cdrdao's "START mm:ss:ff(  lba)" of each track and the last track's END, the lead-out.
std::vector<uint32_t> CdrdaoStarts(const std::string& report) {
  std::vector<uint32_t> starts;
  uint32_t end = 0;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, time;
    if (!(words >> word >> time) || (word != "START" && word != "END")) continue;
    const std::size_t open = line.find('(');
    if (open == std::string::npos) continue;
    const uint32_t lba = static_cast<uint32_t>(std::stoul(line.substr(open + 1)));
    if (word == "START") starts.push_back(lba);
    end = lba;
  }
  if (!starts.empty()) starts.push_back(end);
  return starts;
}

class SoundSheetTest : public ::testing::TestWithParam<Shape> {};

TEST_P(SoundSheetTest, ReadsAsTheSameSheetWithBinFiles) {
  const Shape& shape = GetParam();
  TempDir dir;
  std::vector<std::string> sounds, bins;
  for (std::size_t f = 0; f < shape.sounds.size(); ++f) {
    sounds.push_back(shape.sounds[f].name);
    bins.push_back(std::string(shape.sounds[f].name) + ".bin");
    WriteSound(dir.file(sounds.back()), shape.sounds[f], static_cast<int>(f));
    WriteBin(dir.file(bins.back()), shape.sounds[f], static_cast<int>(f));
  }
  std::string binSheet = Fill(shape.sheet, bins, "BINARY");
  for (const char* keyword : {"\" WAVE", "\" AIFF"}) {
    for (std::size_t at; (at = binSheet.find(keyword)) != std::string::npos;)
      binSheet.replace(at, 6, "\" BINARY");
  }
  WriteText(dir.file("sound.cue"), Fill(shape.sheet, sounds, "WAVE"));
  WriteText(dir.file("bin.cue"), binSheet);
  EmulatedHostAdapter adapter({dir.file("sound.cue"), dir.file("bin.cue")});
  for (uint8_t target : {0, 1})
    Execute(adapter, target, Bytes(6, 0), 0, true);  // the UNIT ATTENTION of the loaded disc
  const Bytes readToc{0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0};
  const Bytes soundToc = Execute(adapter, 0, readToc, 804);
  ASSERT_EQ(soundToc, Execute(adapter, 1, readToc, 804));
  const std::vector<TocEntry> toc = TocOf(soundToc);
  ASSERT_EQ(toc.size(), shape.trackNumbers.size() + 1);
  for (std::size_t t = 0; t < shape.trackNumbers.size(); ++t)
    EXPECT_EQ(toc[t].number, shape.trackNumbers[t]);
  const uint32_t leadOut = toc.back().lba;
  for (uint32_t lba = 0; lba < leadOut; lba += 27) {
    Bytes cdb{0xBE, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0};
    const uint32_t count = std::min(27u, leadOut - lba);
    PutBigEndian32(&cdb[2], lba);
    PutBigEndian24(&cdb[6], count);
    ASSERT_EQ(Execute(adapter, 0, cdb, count * 2352), Execute(adapter, 1, cdb, count * 2352))
        << "frames " << lba << " on";
  }
  if (!shape.cdrdaoReads) return;
  if (!OnPath("cdrdao")) GTEST_SKIP() << "cdrdao is not installed";
  // cdrdao finds a sheet's files from the folder it runs in.
  const std::string report =
      Output("cd " + Quote(dir.path()) + " && cdrdao show-toc sound.cue 2>&1");
  std::vector<uint32_t> starts;
  for (const TocEntry& entry : toc)
    starts.push_back(entry.lba);
  EXPECT_EQ(CdrdaoStarts(report), starts) << report;
}

INSTANTIATE_TEST_SUITE_P(Sheets, SoundSheetTest, ::testing::ValuesIn(kShapes),
                         [](const auto& test) { return std::string(test.param.name); });

struct Refused {
  const char* name;
  SoundFile sound;
  const char* sheet;    // {0}: the sound's path
  const char* message;  // after "<cue>:<line>: ", {0} the sound's path
};

const Refused kRefused[] = {
    {"FortyEightKilohertz",
     {"r48.wav", kWav, 588, 48000},
     "FILE \"{0}\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
     "1: '{0}' holds WAV (Microsoft), Signed 16 bit PCM, 48000 Hz, 2 channels; a CD image needs "
     "44100 Hz 16-bit stereo"},
    {"Mono",
     {"mono.flac", kFlac, 588, 44100, 1},
     "REM\nFILE \"{0}\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
     "2: '{0}' holds FLAC (Free Lossless Audio Codec), Signed 16 bit PCM, 44100 Hz, 1 channel; a "
     "CD image needs 44100 Hz 16-bit stereo"},
    {"TwentyFourBits",
     {"deep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 588},
     "FILE \"{0}\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
     "1: '{0}' holds WAV (Microsoft), Signed 24 bit PCM, 44100 Hz, 2 channels; a CD image needs "
     "44100 Hz 16-bit stereo"},
    {"MissingFile",
     {"here.wav", kWav, 588},
     "FILE \"{0}\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"gone.wav\" WAVE\n"
     "TRACK 02 AUDIO\nINDEX 01 00:00:00\n",
     "4: cannot open '{D}/gone.wav': No such file or directory"},
    {"ShortFile",
     {"short.wav", kWav, 75 * 588},
     "FILE \"{0}\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:01:01\n",
     "5: INDEX lies beyond the end of '{0}'"},
    {"DataTrackInASoundFile",
     {"data.wav", kWav, 75 * 588},
     "FILE \"{0}\" WAVE\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
     "2: track 1 is a data track, but '{0}' is a sound file"},
};

class RefusedSoundSheetTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedSoundSheetTest, NamesTheFile) {
  const Refused& refused = GetParam();
  TempDir dir;
  const std::string sound = dir.file(refused.sound.name);
  WriteSound(sound, refused.sound, 0);
  WriteText(dir.file("refused.cue"), Fill(refused.sheet, {refused.sound.name}, "WAVE"));
  std::string error;
  EXPECT_EQ(CueImage::Open(dir.file("refused.cue"), error), nullptr);
  std::string message = Fill(refused.message, {sound}, "");
  for (std::size_t at; (at = message.find("{D}")) != std::string::npos;)
    message.replace(at, 3, dir.path());
  EXPECT_EQ(error, dir.file("refused.cue") + ":" + message);
}

INSTANTIATE_TEST_SUITE_P(Sheets, RefusedSoundSheetTest, ::testing::ValuesIn(kRefused),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SoundSheetTest, AFileThatIsNoSoundIsRefusedByName) {
  TempDir dir;
  WriteText(dir.file("notes.wav"), "not a sound at all, only some text in a file");
  WriteText(dir.file("text.cue"), "FILE notes.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
  std::string error;
  EXPECT_EQ(CueImage::Open(dir.file("text.cue"), error), nullptr);
  EXPECT_EQ(error.rfind(dir.file("text.cue") + ":1: '" + dir.file("notes.wav") +
                            "' is not a sound file libsndfile can read (",
                        0),
            0u)
      << error;
}

}  // namespace
