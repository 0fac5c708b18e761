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

}  // namespace

void PrepareMessageLoop() {
  qputenv("QT_NO_GLIB", "1");
}

void HandleMessages(bool Block) {
  Dispatcher();
  QCoreApplication::processEvents(Block ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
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
