// The FLAC container: decoding gives back the samples handed to it byte for byte, the tags
// and the front cover are in the stream's metadata, and a stream cut off before the finish
// still decodes.
#include "audio/flac_container.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_decoder.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_io.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_bytes.h"

namespace {

// In bytes: 9408 stereo frames of 4 bytes each, or 16 times 2352.
constexpr int32_t kBlock = 37632;

// The samples of a FLAC file as 16-bit little-endian interleaved bytes.
std::string Decode(const std::string& path) {
  // The callbacks are captureless lambdas, because libFLAC takes plain function pointers; the
  // collected bytes reach them through the client data pointer instead.
  struct TOut {
    std::string bytes;
  } out;
  FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
  auto write = [](const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                  const FLAC__int32* const buffer[], void* data) {
    auto* o = static_cast<TOut*>(data);
    // The decoder hands over one array per channel, and blocksize counts samples per channel, so
    // the loops interleave left and right again. Two channels are assumed.
    for (uint32_t i = 0; i < frame->header.blocksize; ++i) {
      for (int c = 0; c < 2; ++c) {
        const auto s = static_cast<int16_t>(buffer[c][i]);
        o->bytes.append(reinterpret_cast<const char*>(&s), 2);
      }
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  };
  // libFLAC requires an error callback. Decoding errors are not reported here; they show up as a
  // difference when the caller compares the returned bytes.
  auto error = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};
  EXPECT_EQ(FLAC__stream_decoder_init_file(decoder, path.c_str(), write, nullptr, error, &out),
            FLAC__STREAM_DECODER_INIT_STATUS_OK);
  // The result is not checked, so a stream that ends early still yields whatever was decoded
  // before its end.
  FLAC__stream_decoder_process_until_end_of_stream(decoder);
  FLAC__stream_decoder_finish(decoder);
  FLAC__stream_decoder_delete(decoder);
  return out.bytes;
}

TTrackTags Tags() {
  TTrackTags tags;
  tags.Fields = {
      {"TITLE", "Überschrift"}, {"ARTIST", "Someone"}, {"TRACKNUMBER", "3"}, {"ALBUM", ""}};
  // Only the signature is PNG, so the size and depth set below cannot be derived from the picture
  // data.
  tags.Cover = std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture";
  tags.CoverMimeType = "image/png";
  tags.CoverWidth = tags.CoverHeight = 16;
  tags.CoverDepth = 24;
  return tags;
}

std::unique_ptr<TFlacContainer> Open(const std::string& path, const TTrackTags& tags) {
  platform::TFileHandle file(platform::CreateLockedFile(path));
  // Must come before the move, which hands the file to the container.
  EXPECT_TRUE(file.IsOpen());
  return std::make_unique<TFlacContainer>(std::move(file), tags);
}

TEST(FlacContainerTest, DecodesToTheSamplesWithTagsAndCover) {
  TempDir dir;
  const std::string path = dir.file("track.flac");
  // Holds everything appended so far: its size is the byte offset given to each Append, and its
  // content is what decoding must return.
  std::string sound;
  {
    // The inner scope destroys the container before the file is read back.
    auto flac = Open(path, Tags());
    // Whole blocks and a short last one, as a track's end gives it.
    for (int32_t length : {kBlock, kBlock, kBlock, 2352 * 5}) {
      // The second argument differs for each block: 0, 93, 89, then 85.
      const std::string block = Samples(length, static_cast<int>(sound.size() % 97));
      const TRecordContainer::TAppended appended =
          flac->Append(block.data(), length, static_cast<int32_t>(sound.size()));
      EXPECT_EQ(appended.Bytes, length);
      EXPECT_EQ(appended.Error, 0);
      sound += block;
    }
    EXPECT_TRUE(flac->Finish(static_cast<int32_t>(sound.size())));
  }
  EXPECT_EQ(Decode(path), sound);

  FLAC__StreamMetadata info;
  ASSERT_TRUE(FLAC__metadata_get_streaminfo(path.c_str(), &info));
  // FLAC counts a stereo pair as one sample: 124656 bytes make 31164.
  EXPECT_EQ(info.data.stream_info.total_samples, sound.size() / 4);

  FLAC__StreamMetadata* tags = nullptr;
  ASSERT_TRUE(FLAC__metadata_get_tags(path.c_str(), &tags));
  std::string comments;
  for (uint32_t i = 0; i < tags->data.vorbis_comment.num_comments; ++i) {
    const auto& entry = tags->data.vorbis_comment.comments[i];
    comments += std::string(reinterpret_cast<const char*>(entry.entry), entry.length) + "\n";
  }
  FLAC__metadata_object_delete(tags);
  // Empty fields are left out.
  EXPECT_EQ(comments, "TITLE=Überschrift\nARTIST=Someone\nTRACKNUMBER=3\n");

  FLAC__StreamMetadata* picture = nullptr;
  // The null pointers and the -1 limits leave MIME type, description, dimensions, depth and
  // colours unrestricted, so only the picture type selects.
  ASSERT_TRUE(FLAC__metadata_get_picture(
      path.c_str(), &picture, FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER, nullptr, nullptr,
      unsigned(-1), unsigned(-1), unsigned(-1), unsigned(-1)));
  EXPECT_STREQ(picture->data.picture.mime_type, "image/png");
  EXPECT_EQ(picture->data.picture.width, 16u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(picture->data.picture.data),
                        picture->data.picture.data_length),
            Tags().Cover);
  FLAC__metadata_object_delete(picture);
}

// A program killed before the finish: the frames written so far decode.
TEST(FlacContainerTest, UnfinishedStreamDecodesToItsWrittenFrames) {
  TempDir dir;
  const std::string path = dir.file("cut.flac");
  auto flac = Open(path, {});
  std::string sound;
  for (int i = 0; i < 8; ++i) {
    const std::string block = Samples(kBlock, i);
    ASSERT_EQ(flac->Append(block.data(), kBlock, static_cast<int32_t>(sound.size())).Bytes, kBlock);
    sound += block;
  }
  const std::string decoded = Decode(path);  // the container still open, never finished
  // Without this check an empty result would pass the next one, since it equals an empty prefix.
  // The decoded sound may be shorter than what was appended, but a longer one fails because substr
  // stops at the end of sound.
  EXPECT_GT(decoded.size(), 0u);
  EXPECT_EQ(decoded, sound.substr(0, decoded.size()));
}

}  // namespace
