// Texts that stay whole whatever fonts the desktop has: the windows are drawn for Liberation
// Sans 8 pt, and another font (or another size of it) may be wider.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

// Font, made smaller by whole pixels where needed, so that Widest fits into Width pixels;
// Font itself when it fits. Never below 6 pixels.
QFont FittedFont(const QFont& Font, const QString& Widest, int Width);

// Gives Widget the font that fits Widest into its own width.
void FitFont(QWidget* Widget, const QString& Widest);

// Gives a label, button or group box the font that fits its whole text (with its indicator,
// frame and margins as its style draws them) into its own width.
void FitTextFont(QWidget* Widget);

// The same just before Widget is first painted: measuring a text loads the font database,
// which a window being made need not wait for.
void FitFontWhenPainted(QWidget* Widget, const QString& Widest);
