/*
 * Builds the dialog in code and picks its tips at random. SetTips must come before Execute for
 * there to be a tip to show; Execute picks the first, and NextTipClick picks later ones while the
 * dialog is open. Both go through ShowTip, which keeps current_ in step with the text so that the
 * next pick can leave that tip out.
 */
#include "windows/tips/tip_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <utility>

namespace {

QFont TipFont(bool Bold) {
  QFont font("Liberation Sans", 8);
  font.setBold(Bold);
  return font;
}

// A small light bulb, drawn so the dialog needs no picture of its own.
QPixmap Bulb() {
  QPixmap pixmap(32, 40);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient glass(14, 12, 14);
  glass.setColorAt(0, QColor(255, 255, 215));
  glass.setColorAt(1, QColor(250, 205, 40));
  painter.setPen(QPen(QColor(175, 130, 0), 1.2));
  painter.setBrush(glass);
  QPainterPath bulb;
  // The outline runs clockwise from the left of the neck at (11, 27) up to the glass. The arc's
  // box is centred on y = 13, so its negative sweep goes from (3, 13) over the top to (29, 13),
  // and the second curve comes back down to the neck at (21, 27).
  bulb.moveTo(11, 27);
  bulb.cubicTo(11, 21, 3, 19, 3, 12);
  bulb.arcTo(3, 1, 26, 24, 180, -180);
  bulb.cubicTo(29, 19, 21, 21, 21, 27);
  bulb.closeSubpath();
  painter.drawPath(bulb);
  painter.setPen(QPen(QColor(120, 120, 120), 1));
  painter.setBrush(QColor(190, 190, 190));
  // The metal cap covers the open neck, with two lines for its thread and a dark contact that ends
  // at y = 39, just inside the 40-pixel height.
  painter.drawRoundedRect(QRectF(10.5, 27.5, 11, 8), 2, 2);
  painter.drawLine(QPointF(11, 30.5), QPointF(21, 30.5));
  painter.drawLine(QPointF(11, 33), QPointF(21, 33));
  painter.setBrush(QColor(90, 90, 90));
  painter.drawEllipse(QRectF(13.5, 35.5, 5, 3.5));
  return pixmap;
}

}  // namespace

TTipDialog::TTipDialog(QWidget* Owner)
    : QDialog(Owner), random_([](int Range) {
        // bounded gives 0..Range-1. Range is at least 1 here: Execute does not ask for an empty
        // list, nor NextTipClick for fewer than two tips.
        return static_cast<int>(QRandomGenerator::global()->bounded(Range));
      }) {
  setWindowTitle("Tip of the day");
  setFont(TipFont(false));
  setModal(true);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  // A child widget does not fill its own background by default, so without this the light colour
  // set below would not show.
  panel->setAutoFillBackground(true);
  QPalette light = panel->palette();
  light.setColor(QPalette::Window, QColor(255, 255, 240));
  panel->setPalette(light);

  auto* bulb = new QLabel(panel);
  bulb->setPixmap(Bulb());
  bulb->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  bulb->setAccessibleName("Tip");
  auto* heading = new QLabel("Did you know...", panel);
  heading->setObjectName("Heading");
  heading->setFont(TipFont(true));
  auto* rule = new QFrame(panel);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  tipText_ = new QLabel(panel);
  tipText_->setObjectName("TipText");
  tipText_->setAccessibleDescription("Tip of the day");
  tipText_->setFont(TipFont(false));
  tipText_->setWordWrap(true);
  tipText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Keeps a tip that contains markup characters from being taken for rich text, which a label
  // otherwise detects by itself.
  tipText_->setTextFormat(Qt::PlainText);

  auto* words = new QVBoxLayout;
  words->setSpacing(6);
  words->addWidget(heading);
  words->addWidget(rule);
  words->addWidget(tipText_, 1);
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->setContentsMargins(12, 12, 12, 12);
  panelLayout->setSpacing(12);
  panelLayout->addWidget(bulb, 0, Qt::AlignTop);
  panelLayout->addLayout(words, 1);

  showTips_ = new QCheckBox(" &Show tips at startup", this);
  showTips_->setObjectName("ShowTips");
  previousTip_ = new QPushButton("&Previous Tip", this);
  previousTip_->setObjectName("PreviousTip");
  previousTip_->hide();  // the tips come in random order: there is no going back
  nextTip_ = new QPushButton("&Next Tip", this);
  nextTip_->setObjectName("NextTip");
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("OK");
  // Enter closes the dialog unless another button has the focus.
  ok->setDefault(true);
  connect(nextTip_, &QPushButton::clicked, this, [this] { NextTipClick(); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(showTips_);
  buttons->addStretch(1);
  buttons->addWidget(previousTip_);
  buttons->addWidget(nextTip_);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  layout->addWidget(panel, 1);
  layout->addLayout(buttons);
  resize(400, 220);
}

// Leaves the text on show alone until the next ShowTip. With fewer than two tips there is no other
// to move to, so the button is disabled.
void TTipDialog::SetTips(const QStringList& Tips) {
  tips_ = Tips;
  current_ = -1;
  nextTip_->setEnabled(tips_.size() > 1);
}

void TTipDialog::SetRandom(TRandom Random) {
  random_ = std::move(Random);
}

bool TTipDialog::Execute() {
  showTips_->setChecked(true);
  // An empty list gives index -1, which ShowTip turns into a blank text instead of indexing the
  // list.
  ShowTip(tips_.isEmpty() ? -1 : random_(static_cast<int>(tips_.size())));
  if (const QScreen* screen = this->screen()) {
    // move() places the window by its frame, so the frame's rectangle is the one centred; the
    // available geometry leaves out panels and taskbars.
    QRect placed = frameGeometry();
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
  }
  exec();
  // The box is read however the dialog was closed, so Escape does not undo a change to it.
  return showTips_->isChecked();
}

void TTipDialog::ShowTip(int Index) {
  current_ = Index;
  tipText_->setText(Index < 0 ? QString() : tips_[Index]);
}

// A random pick among the other tips, so the one just shown never comes twice in a row.
void TTipDialog::NextTipClick() {
  const int count = static_cast<int>(tips_.size());
  if (count < 2) return;
  const int pick = random_(count - 1);
  // Drawing from one fewer and stepping over current_ keeps the other tips equally likely. With 5
  // tips and current_ 2, the picks 0 and 1 stay as they are, while 2 and 3 become 3 and 4.
  ShowTip(pick >= current_ ? pick + 1 : pick);
}
