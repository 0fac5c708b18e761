#include "lettering.h"

#include <QFont>
#include <QFontInfo>
#include <QTransform>

namespace artwork {

namespace {

// Outlines are taken at a large size and scaled down: no hinting, no pixel snapping.
constexpr int kMasterPixels = 1000;
// Cap height of Liberation Sans as a share of its pixel size.
constexpr double kCapShare = 0.729;

QFont LetteringFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setBold(true);
  font.setPixelSize(kMasterPixels);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

}  // namespace

bool LetteringFontAvailable() {
  return QFontInfo(LetteringFont()).family() == QStringLiteral("Liberation Sans");
}

QPainterPath Lettering(const QString& text, double capHeight) {
  QPainterPath master;
  master.addText(0, 0, LetteringFont(), text);
  const double scale = capHeight / (kMasterPixels * kCapShare);
  return QTransform::fromScale(scale, scale).map(master);
}

}  // namespace artwork
