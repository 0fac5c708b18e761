/*
 * Encodes 16-bit stereo blocks to FLAC through libFLAC and writes the bytes by position into a
 * file it owns. The constructor builds the metadata and opens the stream, Append feeds samples,
 * and Finish ends the stream and closes the file. libFLAC hands its output back through Write,
 * Seek and Tell, which share position_; the first write error stays in writeError_ and comes out
 * through Append's refusal or Finish's false.
 */
#include "audio/flac_container.h"

#include <FLAC/metadata.h>

#include <cerrno>

#include "audio/audio_block.h"

namespace {

// Room for tag edits after the rip without rewriting the file.
constexpr uint32_t kPaddingBytes = 4096;

// Returns null when the block cannot be allocated, and the file is then written without tags.
FLAC__StreamMetadata* CommentBlock(const TTrackTags& Tags) {
  FLAC__StreamMetadata* block = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
  if (block == nullptr) return nullptr;
  for (const auto& [name, value] : Tags.Fields) {
    if (value.empty()) continue;
    FLAC__StreamMetadata_VorbisComment_Entry entry;
    // A field libFLAC refuses (a name outside the comment's alphabet, text that is not UTF-8)
    // is left out rather than failing the file.
    if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, name.c_str(),
                                                                        value.c_str()))
      continue;
    // Without a copy the block takes over the entry's allocated text and frees it when deleted.
    FLAC__metadata_object_vorbiscomment_append_comment(block, entry, /*copy=*/false);
  }
  return block;
}

FLAC__StreamMetadata* PictureBlock(const TTrackTags& Tags) {
  if (Tags.Cover.empty()) return nullptr;
  FLAC__StreamMetadata* block = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PICTURE);
  if (block == nullptr) return nullptr;
  block->data.picture.type = FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER;
  block->data.picture.width = Tags.CoverWidth;
  block->data.picture.height = Tags.CoverHeight;
  block->data.picture.depth = Tags.CoverDepth;
  std::string mime = Tags.CoverMimeType;
  std::string description;
  auto* bytes = reinterpret_cast<FLAC__byte*>(const_cast<char*>(Tags.Cover.data()));
  // With true libFLAC copies the strings and the image, so the locals and Tags need not outlive
  // this call and the const_cast leads to no write.
  if (!FLAC__metadata_object_picture_set_mime_type(block, mime.data(), true) ||
      !FLAC__metadata_object_picture_set_description(
          block, reinterpret_cast<FLAC__byte*>(description.data()), true) ||
      !FLAC__metadata_object_picture_set_data(block, bytes,
                                              static_cast<FLAC__uint32>(Tags.Cover.size()), true)) {
    FLAC__metadata_object_delete(block);
    return nullptr;
  }
  return block;
}

}  // namespace

TFlacContainer::TFlacContainer(platform::TFileHandle File, const TTrackTags& Tags)
    : file_(std::move(File)), encoder_(FLAC__stream_encoder_new()) {
  if (encoder_ == nullptr || !file_.IsOpen()) return;
  for (FLAC__StreamMetadata* block : {CommentBlock(Tags), PictureBlock(Tags)})
    if (block != nullptr) metadata_.push_back(block);
  if (FLAC__StreamMetadata* padding = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PADDING)) {
    padding->length = kPaddingBytes;
    metadata_.push_back(padding);
  }
  FLAC__stream_encoder_set_channels(encoder_, kChannels);
  FLAC__stream_encoder_set_bits_per_sample(encoder_, kBitsPerSample);
  FLAC__stream_encoder_set_sample_rate(encoder_, kSampleRate);
  FLAC__stream_encoder_set_compression_level(encoder_, 5);
  // libFLAC keeps pointers to these blocks, not copies, so metadata_ holds them until the encoder
  // is deleted. It adds STREAMINFO itself.
  FLAC__stream_encoder_set_metadata(encoder_, metadata_.data(),
                                    static_cast<uint32_t>(metadata_.size()));
  // Opening the stream already writes the metadata through Write, so a full disk can show here.
  // The callbacks get this object as their context, so it must stay at its address.
  started_ = FLAC__stream_encoder_init_stream(encoder_, Write, Seek, Tell, nullptr, this) ==
             FLAC__STREAM_ENCODER_INIT_STATUS_OK;
}

TFlacContainer::~TFlacContainer() {
  // The encoder goes first, since it still points to the metadata blocks.
  if (encoder_ != nullptr) FLAC__stream_encoder_delete(encoder_);
  for (FLAC__StreamMetadata* block : metadata_)
    FLAC__metadata_object_delete(block);
}

TRecordContainer::TAppended TFlacContainer::Append(const void* Data, int32_t Length,
                                                   int32_t SoundBefore) {
  (void)SoundBefore;  // libFLAC keeps its own place in the stream
  // Also refuses after Finish, which clears started_.
  if (!started_) return {0, writeError_ != 0 ? writeError_ : EIO};
  const int32_t frames = Length / int32_t{kBytesPerSampleFrame};
  const auto* in = static_cast<const int16_t*>(Data);
  // libFLAC takes each sample in 32 bits: a block of 37632 bytes is 9408 frames, or 18816 values.
  samples_.resize(static_cast<std::size_t>(frames) * kChannels);
  for (std::size_t i = 0; i < samples_.size(); ++i)
    samples_[i] = in[i];
  if (!FLAC__stream_encoder_process_interleaved(encoder_, samples_.data(),
                                                static_cast<uint32_t>(frames)))
    return {0, writeError_ != 0 ? writeError_ : EIO};
  if (sync_.Due()) platform::SyncData(file_.Get());
  return {frames * int32_t{kBytesPerSampleFrame}, 0};
}

bool TFlacContainer::Finish(int32_t Sound) {
  (void)Sound;
  // The finish itself writes the last frames and goes back to STREAMINFO, so writeError_ is looked
  // at after it.
  const bool finished = started_ && FLAC__stream_encoder_finish(encoder_) && writeError_ == 0;
  started_ = false;
  if (finished) return file_.SyncAndClose();
  file_.Close();
  return false;
}

std::string TFlacContainer::FullText() const {
  return "the FLAC encoder refused the sound";
}

FLAC__StreamEncoderWriteStatus TFlacContainer::Write(const FLAC__StreamEncoder*,
                                                     const FLAC__byte* Data, size_t Bytes, uint32_t,
                                                     uint32_t, void* Self) {
  auto* self = static_cast<TFlacContainer*>(Self);
  // A short write may leave errno untouched; clearing it keeps an older error from being reported,
  // and EIO stands in.
  errno = 0;
  const std::size_t written =
      platform::WriteFullyAt(self->file_.Get(), Data, Bytes, self->position_);
  self->position_ += static_cast<int64_t>(written);
  if (written == Bytes) return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  if (self->writeError_ == 0) self->writeError_ = errno != 0 ? errno : EIO;
  return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
}

FLAC__StreamEncoderSeekStatus TFlacContainer::Seek(const FLAC__StreamEncoder*, FLAC__uint64 Offset,
                                                   void* Self) {
  // Moves no file offset; the next Write starts at this position, which is how STREAMINFO gets
  // overwritten.
  static_cast<TFlacContainer*>(Self)->position_ = static_cast<int64_t>(Offset);
  return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
}

FLAC__StreamEncoderTellStatus TFlacContainer::Tell(const FLAC__StreamEncoder*, FLAC__uint64* Offset,
                                                   void* Self) {
  *Offset = static_cast<FLAC__uint64>(static_cast<TFlacContainer*>(Self)->position_);
  return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}
