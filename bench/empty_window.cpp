// The floor of a Qt program's start-up: an empty Qt Widgets window, for
// bench/player_vs_audacious.sh.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("empty");
  window.resize(210, 210);
  window.show();
  return QApplication::exec();
}
