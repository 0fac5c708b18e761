// TForm5, the program editor beside the main window: the loaded disc's tracks on the left,
// the program on the right. A click on a track appends it to the program, a click on a
// program entry removes it; the editor writes ProgramList and never plays or stops itself.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "windows/parts/window_drag.h"

class TBitmapRgn;

namespace Ui {
class TForm5;
}

// An entry of either list: track number, then the track's length in whole minutes and
// seconds, "03 [04:05]"; the minutes take as many digits as they need. A track with a title
// has it at the end, "03 [04:05] Title": the list is narrow, and the length stays in sight.
QString ProgramEntryText(int32_t Track, int32_t LengthFrames);

class TForm5 : public QWidget {
 public:
  explicit TForm5(QWidget* Owner = nullptr);
  ~TForm5() override;

  void FormShow();
  // Gives the editor its picture, the shape drawn from it and the lists' fitted font, once:
  // the editor is made at start but shown, if at all, later.
  void TakePicture();
  void ListBox1Click();
  void SpeedButton1Click();
  void ListBox2Click();
  void SpeedButton2Click();
  void SpeedButton6Click();

  // Appends track I + 1 (I: row of the track list, -1 for none) unless the program is full.
  void AddProgramEntry(int I);
  // Removes entry J (-1 for none) and selects the entry that takes its place, or the new
  // last one.
  void DeleteProgramEntry(int J);

  // Moves the editor and the main window by (DX, DY).
  void MoveBy(int DX, int DY);

  TBitmapRgn* BitmapRgn1;

 protected:
  void showEvent(QShowEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;

 private:
  // The names a screen reader reads, the keyboard's focus and the keys that add and remove.
  void BindKeys();

  std::unique_ptr<Ui::TForm5> ui_;
  TDragState drag_;
  bool pictureTaken_ = false;
};

extern TForm5* Form5;
