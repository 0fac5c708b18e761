#include "side_panels.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <vector>

#include "canvas.h"
#include "figure_cut.h"
#include "lettering.h"
#include "palette.h"
#include "star_body.h"

namespace artwork {

namespace {

constexpr double kTabWidth = 130;
constexpr double kTabHeight = 30;
constexpr double kBodyTop = 10;
// The close button of both panels, on the tab.
const QRectF kCloseButton(56, 5, 16, 16);

struct Panel {
  int width;
  int height;
  QString name;
  std::vector<QRectF> glasses;
  std::vector<QRectF> keys;  // the buttons standing on the glasses
};

// A plate with rounded corners and a tab rising from its top-left part.
QPainterPath PlateOutline(int width, int height) {
  QPainterPath body;
  body.addRoundedRect(QRectF(0.5, kBodyTop + 0.5, width - 1, height - kBodyTop - 1), 12, 12);
  QPainterPath tab;
  tab.addRoundedRect(QRectF(4.5, 0.5, kTabWidth, kTabHeight), 9, 9);
  return body.united(tab).simplified();
}

// A thin accent groove around a glass, as the star has inside its rim.
void DrawGroove(QPainter& painter, const QRectF& glass) {
  const QRectF groove = glass.adjusted(-3.5, -3.5, 3.5, 3.5);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
  painter.drawRoundedRect(groove.translated(0.6, 0.6), 8, 8);
  QColor accent = kAccent;
  accent.setAlpha(150);
  painter.setPen(QPen(accent, 1));
  painter.drawRoundedRect(groove, 8, 8);
}

QImage Render(const Panel& panel) {
  QImage canvas = Canvas(QSize(panel.width, panel.height), QImage::Format_RGB32);
  canvas.fill(kOutline);
  const QPainterPath outline = PlateOutline(panel.width, panel.height);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawMetalBody(painter, outline, 1.6, QLineF(0, 0, panel.width * 0.6, panel.height * 1.4),
                  QPointF(panel.width * 0.3, panel.height * 0.2), panel.width * 0.9);
    for (const QRectF& glass : panel.glasses)
      DrawGroove(painter, glass);
    for (const QRectF& glass : panel.glasses)
      DrawGlass(painter, glass, 6);
    for (const QRectF& key : panel.keys)
      DrawDisplaySocket(painter, key);
    // The name on the tab, after the close button.
    painter.fillPath(Lettering(panel.name, 7).translated(kCloseButton.right() + 8, 15), kInk);
  }
  return CutToFigure(canvas, outline);
}

}  // namespace

QImage RenderEffectsPanel() {
  Panel panel{405, 167, QStringLiteral("Effects"), {}, {}};
  // Volume and effects; recording; the equalizer.
  panel.glasses = {QRectF(10, 21, 233, 66), QRectF(252, 21, 146, 53), QRectF(6, 93, 393, 67)};
  // Volume-, Volume+, Key-, Key+, Echo-, Echo+, Select a file, Reset EQ.
  for (const QPointF& at : {QPointF(104, 22), QPointF(220, 22), QPointF(104, 38), QPointF(220, 38),
                            QPointF(104, 54), QPointF(220, 54), QPointF(256, 52), QPointF(8, 142)})
    panel.keys.emplace_back(at, QSizeF(16, 16));
  // Each band's Gain+ above its trackbar and Gain- below.
  for (double left : {45, 81, 118, 154, 190, 227, 263, 299, 336, 372}) {
    panel.keys.emplace_back(QPointF(left, 94), QSizeF(16, 16));
    panel.keys.emplace_back(QPointF(left, 142), QSizeF(16, 16));
  }
  return Render(panel);
}

QImage RenderEditorPanel() {
  // The track list and the program list on one glass, the add and delete buttons between them.
  return Render({245,
                 167,
                 QStringLiteral("Program"),
                 {QRectF(10, 21, 225, 138)},
                 {QRectF(112, 107, 16, 16), QRectF(112, 131, 16, 16)}});
}

}  // namespace artwork
