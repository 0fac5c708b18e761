// What a screen reader hears of the skinned windows: every control named by its hint, the
// shaped windows as windows rather than bare panels, and trackbars that read out the value
// they stand for (a gain, a level) instead of their raw position.
#pragma once

#include <QString>
#include <functional>

class QSlider;
class QWidget;

// Names every control of Window that has no accessible name yet by its hint (tool tip), and
// marks Window as a window for assistive technologies. Call it before hints get their keys.
void NameControls(QWidget* Window);

// What a trackbar stands for at a position: the number read out, and its range. Position,
// when given, tells where the setting truly stands when the trackbar may not show it yet.
struct TShownValue {
  std::function<double(int Position)> AtPosition;
  double Lowest;
  double Highest;
  std::function<int()> Position = {};
};

// TrackBar, named Name, reads out Shown instead of its position.
void ShowTrackBarValue(QSlider* TrackBar, const QString& Name, TShownValue Shown);
