// Replies a hostile service could send in place of cover art or titles, made up for tests:
// compressed bombs, a progressive JPEG of endless scans, an SVG that names a local file.
#pragma once

#include <QByteArray>
#include <string>

// Data in the gzip format (as sent with "Content-Encoding: gzip", or an .svgz file).
QByteArray Gzip(const QByteArray& Data);

// A progressive JPEG of Side x Side grey pixels whose last scan is repeated until the file
// holds about Bytes bytes: each scan costs a pass over the whole picture.
QByteArray ScanBombJpeg(int Side, qsizetype Bytes);

// An SVG picture of 25 x 25 pixels that shows the file at Path through an <image>.
QByteArray SvgShowingFile(const std::string& Path);

// A valid SVG of 25 x 25 pixels padded with a comment to Bytes bytes, gzip-compressed.
QByteArray SvgzBomb(qsizetype Bytes);
