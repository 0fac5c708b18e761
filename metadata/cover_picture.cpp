#include "metadata/cover_picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <type_traits>
#include <vector>

// clang-format off: jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// clang-format on

namespace {

using TClock = std::chrono::steady_clock;

bool StartsWith(const QByteArray& data, const char* signature, qsizetype length) {
  return data.size() >= length && QByteArray::fromRawData(signature, length) == data.left(length);
}

bool IsJpeg(const QByteArray& data) {
  return StartsWith(data, "\xFF\xD8\xFF", 3);
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1A\n";

bool IsPng(const QByteArray& data) {
  return StartsWith(data, kPngSignature, 8);
}

// libjpeg's state for one picture, all of it plain data: an error leaves through longjmp, which
// must skip no destructor.
struct TJpegDecode {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf exit;
  TClock::time_point deadline;
};

// The decompressor is the first member: its address is the whole state's.
static_assert(std::is_standard_layout_v<TJpegDecode>);
TJpegDecode& DecodeOf(j_common_ptr info) {
  return *reinterpret_cast<TJpegDecode*>(info);
}

[[noreturn]] void LeaveJpeg(j_common_ptr info) {
  std::longjmp(DecodeOf(info).exit, 1);
}

// Warnings of a damaged file are not the user's business.
void KeepQuiet(j_common_ptr) {}

// Called between rows of every scan: a file of too many scans, or one that takes too long,
// ends the decoding as a damaged one does.
void WatchJpeg(j_common_ptr info) {
  const TJpegDecode& decode = DecodeOf(info);
  if (decode.info.input_scan_number > kMaxCoverScans || TClock::now() > decode.deadline)
    LeaveJpeg(info);
}

bool ReadJpegHeader(TJpegDecode& decode, const QByteArray& data) {
  decode.info.err = jpeg_std_error(&decode.errors);
  decode.errors.error_exit = LeaveJpeg;
  decode.errors.output_message = KeepQuiet;
  if (setjmp(decode.exit) != 0) return false;
  jpeg_create_decompress(&decode.info);
  decode.info.mem->max_memory_to_use = long{kMaxCoverMemoryMiB} << 20;
  decode.progress.progress_monitor = WatchJpeg;
  decode.info.progress = &decode.progress;
  jpeg_mem_src(&decode.info, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&decode.info, TRUE) != JPEG_HEADER_OK) return false;
  if (decode.info.image_width < 1 || decode.info.image_height < 1 ||
      decode.info.image_width > kMaxCoverSide || decode.info.image_height > kMaxCoverSide)
    return false;
  const bool cmyk =
      decode.info.jpeg_color_space == JCS_CMYK || decode.info.jpeg_color_space == JCS_YCCK;
  decode.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  return true;
}

// Decodes into Pixels, which holds the picture's rows of 3 (RGB) or 4 (CMYK) bytes a pixel.
bool DecompressJpeg(TJpegDecode& decode, unsigned char* Pixels, std::size_t Stride) {
  if (setjmp(decode.exit) != 0) return false;
  jpeg_start_decompress(&decode.info);
  while (decode.info.output_scanline < decode.info.output_height) {
    JSAMPROW row = Pixels + decode.info.output_scanline * Stride;
    jpeg_read_scanlines(&decode.info, &row, 1);
  }
  jpeg_finish_decompress(&decode.info);
  return true;
}

QImage DecodeJpeg(const QByteArray& data) {
  TJpegDecode decode{};
  decode.deadline = TClock::now() + std::chrono::milliseconds(kMaxCoverDecodeMs);
  QImage picture;
  if (ReadJpegHeader(decode, data)) {
    const int width = static_cast<int>(decode.info.image_width);
    const int height = static_cast<int>(decode.info.image_height);
    const bool cmyk = decode.info.out_color_space == JCS_CMYK;
    const std::size_t stride = static_cast<std::size_t>(width) * (cmyk ? 4 : 3);
    std::vector<unsigned char> pixels(stride * static_cast<std::size_t>(height));
    if (DecompressJpeg(decode, pixels.data(), stride)) {
      picture = QImage(width, height, QImage::Format_RGB888);
      // Adobe's CMYK files store the inks inverted; others as they are.
      const bool inverted = decode.info.saw_Adobe_marker;
      for (int y = 0; y < height; ++y) {
        const unsigned char* in = pixels.data() + static_cast<std::size_t>(y) * stride;
        uchar* out = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
          if (!cmyk) {
            out[3 * x] = in[3 * x];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x + 2];
            continue;
          }
          const auto ink = [&](int i) { return inverted ? in[4 * x + i] : 255 - in[4 * x + i]; };
          for (int c = 0; c < 3; ++c)
            out[3 * x + c] = static_cast<uchar>(ink(c) * ink(3) / 255);
        }
      }
    }
  }
  jpeg_destroy_decompress(&decode.info);
  return picture;
}

quint32 BigEndian32(const QByteArray& data, qsizetype at) {
  const auto byte = [&](qsizetype i) { return static_cast<quint32>(static_cast<uchar>(data[i])); };
  return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
}

// The PNG with only the chunks that make the picture: texts, colour profiles and the like,
// which hold compressed data of their own that no bound of the picture limits, are left out.
// Empty when the chunks do not fit the file.
QByteArray PictureChunksOnly(const QByteArray& data) {
  static const QByteArray kept[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
  QByteArray out(kPngSignature, 8);
  qsizetype at = 8;
  while (at + 12 <= data.size()) {
    const quint32 length = BigEndian32(data, at);
    if (length > static_cast<quint32>(data.size() - at - 12)) return {};
    const qsizetype whole = 12 + static_cast<qsizetype>(length);
    const QByteArray type = data.mid(at + 4, 4);
    if (std::find(std::begin(kept), std::end(kept), type) != std::end(kept))
      out += data.mid(at, whole);
    at += whole;
    if (type == "IEND") return out;
  }
  return {};
}

QImage DecodePng(const QByteArray& data) {
  QByteArray picture = PictureChunksOnly(data);
  if (picture.isEmpty()) return {};
  QBuffer input(&picture);
  QImageReader reader(&input, "png");
  // The PNG reader and no other, whatever the bytes look like.
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  reader.setAllocationLimit(kMaxCoverMemoryMiB);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxCoverSide || size.height() > kMaxCoverSide) return {};
  return reader.read();
}

}  // namespace

QByteArray CoverPng(const QByteArray& Reply) {
  const QImage picture = IsJpeg(Reply)  ? DecodeJpeg(Reply)
                         : IsPng(Reply) ? DecodePng(Reply)
                                        : QImage();
  if (picture.isNull()) return {};
  QByteArray png;
  QBuffer output(&png);
  output.open(QIODevice::WriteOnly);
  if (!picture.save(&output, "PNG")) return {};
  return png;
}
