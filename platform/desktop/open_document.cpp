#include "platform/desktop/open_document.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {

// A target with a scheme of two letters or more ("https:", "mailto:") is an address; anything
// else, a drive-less absolute or relative path included, is a file of this machine.
bool IsAddress(const QString& Target) {
  const QUrl url(Target, QUrl::StrictMode);
  return url.isValid() && url.scheme().size() >= 2;
}

}  // namespace

void OpenDocument(const std::string& Target) {
  if (Target.empty()) return;
  const QString target = QString::fromStdString(Target);
  QDesktopServices::openUrl(IsAddress(target) ? QUrl(target) : QUrl::fromLocalFile(target));
}
