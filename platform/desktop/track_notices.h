// A notice on the desktop for each track that starts, through the desktop's notification
// service (org.freedesktop.Notifications on the session bus): the title as the summary, the
// performer and the album as the body, the cover as the picture when there is one. Each notice
// takes the place of the one before, so a sequence leaves one notice, not a pile. Without a
// session bus or a service nothing is shown and nothing is said.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class TTrackNotices : public QObject {
 public:
  // Sent without waiting: the service's answer (the notice's number) comes on the
  // user-interface thread's event loop.
  void Show(const QString& Title, const QString& Body, const QString& CoverPath);

 private:
  uint32_t shown_ = 0;  // the service's number of the last notice, 0 before the first
};
