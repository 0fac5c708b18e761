#include "windows/program_windows.h"

#include <QGuiApplication>
#include <QWindow>

#include "windows/about/about_box.h"
#include "windows/editor/program_editor.h"
#include "windows/effects/effects_panel.h"
#include "windows/main/main_window.h"
#include "windows/options/options_dialog.h"
#include "windows/parts/pictures.h"

namespace {

// The window system learns whose window Side is; a window without a parent of its own keeps
// its look, which a Qt parent's style sheet would change.
void BelongToMainWindow(QWidget* Side) {
  Side->createWinId();
  Form1->createWinId();
  Side->windowHandle()->setTransientParent(Form1->windowHandle());
}

template <typename T>
void Destroy(T*& Window) {
  delete Window;
  Window = nullptr;
}

}  // namespace

void CreateProgramWindows() {
  // Every window's icon, the star's own.
  QGuiApplication::setWindowIcon(PictureIcon(":/images/velora.png"));
  Form1 = new TForm1;
  Form4 = new TForm4;
  Form5 = new TForm5;
  Form7 = new TForm7(Form1);
  if (SideWindowsInSurface()) {
    Form1->TakeSideWindows();
  } else {
    BelongToMainWindow(Form4);
    BelongToMainWindow(Form5);
  }
}

void DestroyProgramWindows() {
  Destroy(Form7);
  Destroy(Form6);
  Destroy(Form5);
  Destroy(Form4);
  Destroy(Form1);
}
