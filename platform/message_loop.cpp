#include "platform/message_loop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QtGlobal>
#include <deque>
#include <mutex>
#include <utility>

namespace {

// Work for the user-interface thread waits in a queue of our own, handed over under a
// standard mutex; Qt only wakes the loop. So every byte that crosses threads is ordered by
// the queue's lock, which thread checkers see, and nothing crosses inside Qt.
std::mutex QueueLock;
std::deque<std::function<void()>> Queue;

QAbstractEventDispatcher* Dispatcher();

// Runs when the loop wakes, before it waits again. Work may change what a waiting caller
// looks for, so after any work the wait that follows is cut short and the caller looks again.
void RunPostedWork() {
  bool ran = false;
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard lock(QueueLock);
      if (Queue.empty()) break;
      work = std::move(Queue.front());
      Queue.pop_front();
    }
    ran = true;
    if (work) work();
  }
  if (ran) Dispatcher()->wakeUp();
}

// The dispatcher of the user-interface thread, told once to run the queue whenever it wakes.
QAbstractEventDispatcher* Dispatcher() {
  static QAbstractEventDispatcher* const dispatcher = [] {
    QAbstractEventDispatcher* d = QCoreApplication::instance()->thread()->eventDispatcher();
    QObject::connect(d, &QAbstractEventDispatcher::awake, d, RunPostedWork, Qt::DirectConnection);
    return d;
  }();
  return dispatcher;
}

int BusyDepth = 0;
// Work given to RunWhenIdle while busy, oldest first. User-interface thread only.
std::deque<std::function<void()>> Held;
bool HeldScheduled = false;

// One piece of held work per pass of the message loop, so the user's input, held while the
// thread was busy, takes its turn between them.
void RunOneHeld();

void ScheduleHeld() {
  if (Held.empty() || HeldScheduled) return;
  HeldScheduled = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), RunOneHeld, Qt::QueuedConnection);
}

void RunOneHeld() {
  HeldScheduled = false;
  // Busy again (the call came during a wait): the end of that scope schedules the rest.
  if (BusyDepth > 0 || Held.empty()) return;
  std::function<void()> work = std::move(Held.front());
  Held.pop_front();
  work();
  ScheduleHeld();
}

}  // namespace

void PrepareMessageLoop() {
  qputenv("QT_NO_GLIB", "1");
}

void HandleMessages(bool Block) {
  Dispatcher();
  QEventLoop::ProcessEventsFlags flags =
      Block ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents;
  if (BusyDepth > 0) flags |= QEventLoop::ExcludeUserInputEvents;
  QCoreApplication::processEvents(flags);
}

TBusyScope::TBusyScope() {
  ++BusyDepth;
}

TBusyScope::~TBusyScope() {
  if (--BusyDepth == 0) ScheduleHeld();
}

bool Busy() {
  return BusyDepth > 0;
}

void RunWhenIdle(std::function<void()> Work) {
  if (BusyDepth == 0 && Held.empty()) {
    Work();
    return;
  }
  Held.push_back(std::move(Work));
}

bool IsMessageLoopThread() {
  return QCoreApplication::instance() &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The dispatcher keeps a wake-up until its next wait, so one given just before the loop
// blocks still ends the block.
void WakeMessageLoop() {
  Dispatcher()->wakeUp();
}

void PostToMessageLoop(std::function<void()> Work) {
  {
    std::lock_guard lock(QueueLock);
    Queue.push_back(std::move(Work));
  }
  WakeMessageLoop();
}
