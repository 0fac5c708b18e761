// The user-interface thread's busy scopes: work given to RunWhenIdle while a command waits runs
// after the command, in the order given, each piece outside any scope; posted work (what the
// streaming thread and the wave output hand over) still runs inside the wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_loop.h"
#include "tests/support/wait_until.h"

namespace {

TEST(BusyScopeTest, WorkGivenWhileBusyRunsAfterTheOutermostScopeInOrder) {
  std::vector<std::string> ran;
  bool commandDone = false;
  {
    const TBusyScope command;
    {
      const TBusyScope wait;
      RunWhenIdle([&] {
        ran.push_back(commandDone ? "first after" : "first inside");
        EXPECT_FALSE(Busy());
      });
      HandleMessages(false);
    }
    RunWhenIdle([&] { ran.push_back(commandDone ? "second after" : "second inside"); });
    HandleMessages(false);
    EXPECT_TRUE(ran.empty()) << "held while the command lasts";
    commandDone = true;
  }
  EXPECT_FALSE(Busy());
  // Work given now goes behind what still waits.
  RunWhenIdle([&] { ran.push_back("third"); });
  EXPECT_EQ(ran.size(), 0u);
  ASSERT_TRUE(HandleMessagesUntil([&] { return ran.size() == 3; }, "the held work"));
  EXPECT_EQ(ran, (std::vector<std::string>{"first after", "second after", "third"}));
}

TEST(BusyScopeTest, WorkGivenWhenIdleRunsAtOnce) {
  bool ran = false;
  RunWhenIdle([&] { ran = true; });
  EXPECT_TRUE(ran);
}

// A held piece that itself waits (a command) holds what comes during it behind the rest.
TEST(BusyScopeTest, HeldWorkThatWaitsKeepsTheOrder) {
  std::vector<int> ran;
  {
    const TBusyScope command;
    RunWhenIdle([&] {
      const TBusyScope inner;
      RunWhenIdle([&] { ran.push_back(3); });
      ran.push_back(1);
    });
    RunWhenIdle([&] { ran.push_back(2); });
  }
  ASSERT_TRUE(HandleMessagesUntil([&] { return ran.size() == 3; }, "the held work"));
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(BusyScopeTest, PostedWorkStillRunsWhileBusy) {
  bool ran = false;
  const TBusyScope wait;
  PostToMessageLoop([&] { ran = true; });
  HandleMessages(false);
  EXPECT_TRUE(ran);
}

}  // namespace
