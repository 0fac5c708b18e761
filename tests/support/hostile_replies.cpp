#include "tests/support/hostile_replies.h"

#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

QByteArray Gzip(const QByteArray& Data) {
  z_stream stream{};
  // 16 + 15: the gzip wrapper around the largest window.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
  QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(Data.size()))),
                 '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
  stream.avail_in = static_cast<uInt>(Data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(static_cast<qsizetype>(stream.total_out));
  deflateEnd(&stream);
  return out;
}

QByteArray ScanBombJpeg(int Side, qsizetype Bytes) {
  QImage grey(Side, Side, QImage::Format_RGB888);
  grey.fill(QColor(128, 128, 128));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  writer.write(grey);
  // The last scan: from its SOS marker to the EOI marker at the end.
  const qsizetype eoi = jpeg.lastIndexOf("\xFF\xD9");
  const qsizetype sos = jpeg.lastIndexOf("\xFF\xDA", eoi);
  const QByteArray scan = jpeg.mid(sos, eoi - sos);
  QByteArray bomb = jpeg.left(eoi);
  while (bomb.size() + scan.size() + 2 <= Bytes)
    bomb += scan;
  return bomb + "\xFF\xD9";
}

QByteArray SvgShowingFile(const std::string& Path) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "width=\"25\" height=\"25\"><image x=\"0\" y=\"0\" width=\"25\" height=\"25\" "
         "xlink:href=\"" +
         QByteArray::fromStdString(Path) + "\"/></svg>\n";
}

QByteArray SvgzBomb(qsizetype Bytes) {
  const QByteArray head =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25\" height=\"25\">"
      "<rect width=\"25\" height=\"25\" fill=\"red\"/><!--";
  const QByteArray tail = "--></svg>\n";
  return Gzip(head + QByteArray(Bytes - head.size() - tail.size(), ' ') + tail);
}
