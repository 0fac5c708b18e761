#include "platform/desktop/message_boxes.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/message_box.h"

void ShowMessagesInBoxes(QWidget* Owner) {
  // The handler outlives a window closed at the end of a run; a box after that has no owner.
  SetMessageHandler([owner = QPointer<QWidget>(Owner)](const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, "Velora", QString::fromStdString(text), QMessageBox::Ok,
                    owner);
    box.exec();
  });
}
