#include "platform/desktop/open_document.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include "platform/message_box.h"

namespace {

// A target with a scheme of two letters or more ("https:", "mailto:") is an address; anything
// else is a path of this machine.
bool IsAddress(const QString& Target) {
  const QUrl url(Target, QUrl::StrictMode);
  return url.isValid() && url.scheme().size() >= 2;
}

}  // namespace

void OpenDocument(const std::string& Target) {
  if (Target.empty()) return;
  const QString target = QString::fromStdString(Target);
  // A relative path counts from the working folder, as it would for a program started there.
  const QUrl url =
      IsAddress(target) ? QUrl(target) : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
  if (QDesktopServices::openUrl(url)) return;
  const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
  ShowMessage("Velora could not open " + shown.toStdString() +
              ": the desktop has no program to open it with. Install xdg-utils (sudo apt "
              "install xdg-utils), which opens files, web pages and mail the desktop's way.");
}
