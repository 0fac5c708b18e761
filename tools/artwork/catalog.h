// Every picture the generator makes, by file name.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace artwork {

struct Artwork {
  QString file;
  std::function<QImage()> render;
};

const std::vector<Artwork>& Catalog();

// The one picture that is also a window's mask.
inline const QString kStarFile = QStringLiteral("star.png");

}  // namespace artwork
