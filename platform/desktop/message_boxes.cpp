/*
 * Installs two handlers that turn texts into Qt message boxes: the one for messages returns only
 * once its box is closed, the one for notices returns at once and reuses a single box.
 */
#include "platform/desktop/message_boxes.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/log.h"
#include "platform/message_box.h"

void ShowMessagesInBoxes(QWidget* Owner) {
  // The handler outlives a window closed at the end of a run; a box after that has no owner.
  SetMessageHandler([owner = QPointer<QWidget>(Owner)](const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, "Velora", QString::fromStdString(text), QMessageBox::Ok,
                    owner);
    box.exec();
  });
}

void ShowNoticesInBoxes(QWidget* Owner) {
  // `shown` lives in the handler between calls, hence `mutable`. The box deletes itself when
  // closed, which resets the pointer, so the next notice builds a new one.
  SetNoticeHandler([owner = QPointer<QWidget>(Owner),
                    shown = QPointer<QMessageBox>()](const std::string& text) mutable {
    if (text.empty()) {
      if (shown) shown->close();
      return;
    }
    platform::Log(platform::LogLevel::warning, "velora: %s", text.c_str());
    if (!shown) {
      shown =
          new QMessageBox(QMessageBox::Information, "Velora", QString(), QMessageBox::Ok, owner);
      shown->setWindowModality(Qt::NonModal);
      shown->setAttribute(Qt::WA_DeleteOnClose);
    }
    shown->setText(QString::fromStdString(text));
    shown->show();
  });
}
