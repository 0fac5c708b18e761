/*
 * Titles the Options dialog and defines its global pointer, initially null.
 */
#include "settings/Unit7.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* Owner) : QDialog(Owner) {
  setWindowTitle("Options");
}
