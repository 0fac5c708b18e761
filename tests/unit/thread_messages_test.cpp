// A worker thread's message queue: posted messages in order, the quit message, and watched
// file descriptors turned into messages at most once between two empty answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/thread_messages.h"

namespace {

using platform::TMessage;
using platform::TThreadMessages;

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int reader() const { return fds_[0]; }
  void Write() const { EXPECT_EQ(write(fds_[1], "x", 1), 1); }
  void Drain() const {
    char byte;
    EXPECT_EQ(read(fds_[0], &byte, 1), 1);
  }

 private:
  int fds_[2];
};

TEST(ThreadMessagesTest, PostedMessagesComeInOrderAndQuitOnlyToAThreadWithAQueue) {
  platform::PostQuitMessage();  // no queue yet: nowhere to go
  TThreadMessages queue;
  EXPECT_EQ(TThreadMessages::Current(), &queue);
  std::vector<int> handled;
  queue.Post({7, [&] { handled.push_back(1); }});
  platform::PostQuitMessage();
  TMessage message;
  ASSERT_TRUE(queue.PeekMessage(message));
  EXPECT_EQ(message.message, 7u);
  platform::DispatchMessage(message);
  ASSERT_TRUE(queue.PeekMessage(message));
  EXPECT_EQ(message.message, platform::WM_QUIT);
  EXPECT_FALSE(queue.PeekMessage(message));
  EXPECT_EQ(handled, std::vector<int>{1});
}

TEST(ThreadMessagesTest, AReadableDescriptorBecomesOneMessagePerPass) {
  TThreadMessages queue;
  Pipe pipe;
  int serviced = 0;
  ASSERT_TRUE(queue.WatchFd(pipe.reader(), [&] { ++serviced; }));
  EXPECT_FALSE(queue.WatchFd(pipe.reader(), [] {})) << "watched once";
  EXPECT_FALSE(queue.WatchFd(-1, [] {}));

  TMessage message;
  EXPECT_FALSE(queue.PeekMessage(message)) << "nothing to read yet";
  pipe.Write();
  // A handler that leaves the byte unread: the descriptor stays readable, yet each pass ends
  // with an empty answer.
  for (int pass = 1; pass <= 3; ++pass) {
    ASSERT_TRUE(queue.PeekMessage(message));
    EXPECT_EQ(message.message, platform::WM_FD_READY);
    platform::DispatchMessage(message);
    EXPECT_FALSE(queue.PeekMessage(message));
    EXPECT_EQ(serviced, pass);
  }
  pipe.Drain();
  EXPECT_FALSE(queue.PeekMessage(message));
}

TEST(ThreadMessagesTest, AnUnwatchedDescriptorsQueuedMessageDoesNothing) {
  TThreadMessages queue;
  Pipe first, second;
  std::vector<std::string> serviced;
  queue.WatchFd(first.reader(), [&] {
    serviced.push_back("first");
    queue.UnwatchFd(second.reader());  // closes the other "window" too
  });
  queue.WatchFd(second.reader(), [&] { serviced.push_back("second"); });
  first.Write();
  second.Write();
  TMessage message;
  while (queue.PeekMessage(message))
    platform::DispatchMessage(message);
  EXPECT_EQ(serviced, std::vector<std::string>{"first"});
}

}  // namespace
