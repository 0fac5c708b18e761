#include "windows/editor/program_editor.h"

#include <QMoveEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <string>

#include "platform/cd_audio.h"
#include "player/pad_two.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "player/track_titles.h"
#include "ui_program_editor.h"
#include "windows/main/main_window.h"
#include "windows/parts/accessible_controls.h"
#include "windows/parts/bitmap_rgn.h"
#include "windows/parts/fitted_font.h"
#include "windows/parts/focus_mark.h"
#include "windows/parts/pictures.h"

TForm5* Form5 = nullptr;

namespace {

// A list's frame and the room its scroll bar may take.
constexpr int kListMargins = 4;

QString Two(int32_t Number) {
  return QString::fromStdString(PadTwo(std::to_string(Number)));
}

}  // namespace

QString ProgramEntryText(int32_t Track, int32_t LengthFrames) {
  // The division drops the frames of an unfinished second. 245 seconds then give 245 / 60 = 4 and
  // 245 % 60 = 5, shown as [04:05].
  const int32_t seconds = LengthFrames / kFramesPerSecond;
  return Two(Track) + " [" + Two(seconds / 60) + ":" + Two(seconds % 60) + "]" +
         QString::fromStdString(TitleAfterNumber(Track));
}

TForm5::TForm5(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint),
      BitmapRgn1(new TBitmapRgn(this)),
      ui_(std::make_unique<Ui::TForm5>()) {
  ui_->setupUi(this);
  SetPictures(this);
  // A side window: closing it never ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  // Painted from the picture's alpha, as the star.
  setAttribute(Qt::WA_TranslucentBackground);
  BitmapRgn1->SetTransparentColor(clWhite);

  connect(ui_->ListBox1, &TListBox::Click, this, &TForm5::ListBox1Click);
  connect(ui_->ListBox2, &TListBox::Click, this, &TForm5::ListBox2Click);
  connect(ui_->SpeedButton1, &QToolButton::clicked, this, &TForm5::SpeedButton1Click);
  connect(ui_->SpeedButton2, &QToolButton::clicked, this, &TForm5::SpeedButton2Click);
  connect(ui_->SpeedButton6, &QToolButton::clicked, this, &TForm5::SpeedButton6Click);

  ConnectDrag(ui_->Image1, drag_, [this](int DX, int DY) { MoveBy(DX, DY); });
  BindKeys();
}

void TForm5::BindKeys() {
  NameControls(this);
  new TFocusMark(this, {ui_->ListBox1, ui_->SpeedButton1, ui_->SpeedButton2, ui_->ListBox2,
                        ui_->SpeedButton6});
  // Return, Insert or + on the track list adds its selected track again; Delete, Backspace
  // or - on the program removes the selected entry.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                  QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_Plus)})
    new QShortcut(key, ui_->ListBox1, this, &TForm5::SpeedButton1Click, Qt::WidgetShortcut);
  for (const QKeySequence& key :
       {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Minus)})
    new QShortcut(key, ui_->ListBox2, this, &TForm5::SpeedButton2Click, Qt::WidgetShortcut);
  new QShortcut(Qt::Key_Escape, this, this, &TForm5::SpeedButton6Click);
  ui_->Image1->setAccessibleName(windowTitle());
}

TForm5::~TForm5() = default;

void TForm5::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // A restore by the window system comes as a spontaneous event: the editor was shown all
  // along.
  if (!Event->spontaneous()) FormShow();
}

void TForm5::TakePicture() {
  if (pictureTaken_) return;
  pictureTaken_ = true;
  const QImage picture = PictureFor(":/images/editor.png", this);
  ui_->Image1->setPixmap(QPixmap::fromImage(picture));
  BitmapRgn1->SetMask(picture);
  // Both lists keep an entry's number and length whole in whatever font stands in.
  for (QWidget* list : {static_cast<QWidget*>(ui_->ListBox1), static_cast<QWidget*>(ui_->ListBox2)})
    list->setFont(FittedFont(list->font(), "00 [00:00]", list->width() - kListMargins));
}

void TForm5::FormShow() {
  TakePicture();
  BitmapRgn1->ApplyRegion();
  // The program list keeps its entries from earlier showings; the tracks are the disc's now.
  ui_->ListBox1->clear();
  for (int32_t n = 1; n <= Tracks.Count; ++n)
    ui_->ListBox1->addItem(ProgramEntryText(n, Tracks.Entries[n].LengthFrames));
}

void TForm5::ListBox1Click() {
  AddProgramEntry(ui_->ListBox1->ItemIndex());
}

void TForm5::SpeedButton1Click() {
  AddProgramEntry(ui_->ListBox1->ItemIndex());
}

void TForm5::ListBox2Click() {
  DeleteProgramEntry(ui_->ListBox2->ItemIndex());
}

void TForm5::SpeedButton2Click() {
  DeleteProgramEntry(ui_->ListBox2->ItemIndex());
}

void TForm5::SpeedButton6Click() {
  close();
}

void TForm5::AddProgramEntry(int I) {
  if (I < 0 || ProgramList.Count >= kProgramSlots) return;
  // Rows count from 0 and tracks from 1: row 2 is track 3.
  const int32_t track = I + 1;
  ProgramList.Items[ProgramList.Count] = track;
  ++ProgramList.Count;
  ui_->ListBox2->addItem(ProgramEntryText(track, Tracks.Entries[track].LengthFrames));
}

void TForm5::DeleteProgramEntry(int J) {
  if (J < 0) return;
  TListBox* program = ui_->ListBox2;
  // Read before the removal, which changes the count. With four entries, removing row 3 selects
  // row 2, and removing row 1 selects row 1 again, the former row 2. Removing the only entry gives
  // -1, no selection.
  const bool wasLast = J == program->count() - 1;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete program->takeItem(J);
  program->SetItemIndex(wasLast ? J - 1 : J);
  // Closes the gap: removing J = 0 from 5, 7, 9 leaves 7, 9, 9, and the lower Count then cuts off
  // the last 9.
  for (int32_t k = J; k + 1 < ProgramList.Count; ++k)
    ProgramList.Items[k] = ProgramList.Items[k + 1];
  --ProgramList.Count;
}

void TForm5::MoveBy(int DX, int DY) {
  const QPoint distance(DX, DY);
  // In the main window's surface the editor moves with it.
  if (isWindow()) move(pos() + distance);
  Form1->move(Form1->pos() + distance);
}

// The window manager moves the editor alone (a drag it took over); the star follows.
void TForm5::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  if (Event->spontaneous() && drag_.systemMove_ && isWindow() && Form1 != nullptr)
    Form1->FollowSideWindow(this);
}
