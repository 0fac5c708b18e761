// The visualization modules: the scan of the program folder and its submenu, the choice of a
// module, configuration, and the runner's life from start to the unloaded library. The test
// libraries (tests/plugins) write every call they get into a log; the program folder is a
// temporary one holding the libraries a test copies in.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_block.h"
#include "audio/stream_state.h"
#include "audio/vis_feed.h"
#include "cdrom/drive_list.h"
#include "platform/message_loop.h"
#include "tests/support/fake_stream.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "windows/visualization/vis_plugins.h"

namespace {

namespace fs = std::filesystem;

constexpr uintptr_t kParent = 0x2a00001;

class VisPluginsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFolder = ProgramFolder;
    ProgramFolder = folder.path() + "/";
    PlayState = psStopped;
    popup = std::make_unique<QMenu>();
    popup->addAction("Option...");
    popup->addSeparator();
    popup->addAction("Start/Stop Visual Plug");
    popup->addAction("Config Visual Plug");
  }

  void TearDown() override {
    EndVisPlugin();
    VisRunning = false;
    VisModule = nullptr;
    ProgramFolder = savedFolder;
  }

  // Copies the test library vis_<variant>.dll into the program folder as Name.
  void Install(const std::string& Variant, const std::string& Name) const {
    fs::copy_file(std::string(VELORA_TEST_PLUGINS) + "/vis_" + Variant + ".dll", folder.file(Name));
  }

  QMenu* Scan() {
    submenu = ScanVisPlugins(popup.get());
    return submenu;
  }

  // The calls the libraries have logged so far.
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::string text = ReadFileText(scratch.file("log"));
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  std::size_t Logged(const std::string& Line) const {
    const auto lines = Log();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), Line));
  }
  bool LoggedStarting(const std::string& Prefix) const {
    const auto lines = Log();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(Prefix, 0) == 0; });
  }

  // Whether the library file Name of the program folder is loaded in the process.
  bool Loaded(const std::string& Name) const {
    void* handle = dlopen(folder.file(Name).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }

  void Choose(int Entry) { VisItemClick(submenu->actions().at(Entry)); }

  // Starts the chosen module and waits until its Init has succeeded.
  void StartAndWaitRunning() {
    StartVisPlugin(kParent);
    ASSERT_NE(VisThread, nullptr);
    ASSERT_TRUE(HandleMessagesUntil([] { return VisRunning.load(); }, "the module running"));
  }

  static bool WaitEnded(const char* What) {
    return HandleMessagesUntil([] { return VisThread == nullptr; }, What);
  }

  // Waits until the running module's loop has made two more passes: at least one whole pass
  // has looked at the player state as it stands now.
  static bool LetRunnerPass() {
    const uint64_t seen = VisThread->Passes();
    return HandleMessagesUntil([seen] { return VisThread->Passes() >= seen + 2; },
                               "two passes of the runner");
  }

  TempDir folder;
  TempDir scratch;
  ScopedEnv log{"VIS_TEST_LOG", scratch.file("log")};
  FakeStreamThread stream;
  std::unique_ptr<QMenu> popup;
  QMenu* submenu = nullptr;
  std::string savedFolder;
};

std::vector<std::string> Captions(const QMenu* Menu) {
  std::vector<std::string> captions;
  for (const QAction* item : Menu->actions())
    captions.push_back(item->text().toStdString());
  return captions;
}

TEST_F(VisPluginsTest, ScanListsEveryModuleInTheFolderOrderAndNothingElse) {
  Install("three", "vis_three.dll");
  Install("one", "vis_one.dll");
  for (const char* variant : {"noentry", "nomodule", "oldversion"})
    Install(variant, std::string("vis_") + variant + ".dll");
  Install("one", "visual.dll");  // not vis_*
  Install("one", "vis_one.so");  // not *.dll
  WriteFileText(folder.file("vis_text.dll"), "not a library");
  fs::create_directory(folder.file("vis_folder.dll"));

  QMenu* menu = Scan();

  ASSERT_EQ(popup->actions().size(), 5);
  EXPECT_EQ(popup->actions()[2]->menu(), menu) << "inserted at position 2";
  EXPECT_EQ(menu->title(), "Visual Plug ");
  // The listed libraries in the order the folder lists them: caption, file, module index.
  struct Entry {
    std::string caption, file;
    int index;
  };
  std::vector<Entry> expected;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name == "vis_three.dll") {
      for (int i = 0; const char* d : {"Bars", "Scope", "Fire"})
        expected.push_back({name + " > " + d, name, i++});
    } else if (name == "vis_one.dll") {
      expected.push_back({name + " > Bars", name, 0});
    }
  }
  std::vector<std::string> captions;
  for (const Entry& e : expected)
    captions.push_back(e.caption);
  EXPECT_EQ(Captions(menu), captions);
  ASSERT_EQ(VisCount, 4);
  for (int i = 0; i < VisCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(VisFiles[i], expected[static_cast<std::size_t>(i)].file);
    EXPECT_EQ(VisModuleIndex[i], expected[static_cast<std::size_t>(i)].index);
  }
  for (const QAction* item : menu->actions()) {
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked()) << "nothing checked before a click";
  }
  EXPECT_EQ(VisSelected, 0);
  for (const char* name : {"vis_three.dll", "vis_one.dll", "vis_noentry.dll"})
    EXPECT_FALSE(Loaded(name)) << name << " unloaded after the scan";
  EXPECT_TRUE(Log().empty()) << "the scan calls no module";
}

// A module without one of the entry points the player calls is refused by the scan; the
// library's whole modules are listed. A header without a module getter, or none at all, lists
// nothing. Starting and configuring then reach whole modules only.
TEST_F(VisPluginsTest, ModulesLackingAnEntryPointAreNotListed) {
  for (const char* entry : {"config", "init", "render", "quit"})
    Install(std::string("null") + entry, std::string("vis_null") + entry + ".dll");
  Install("nullgetter", "vis_nullgetter.dll");
  Install("nullheader", "vis_nullheader.dll");
  QMenu* menu = Scan();
  std::vector<std::string> expected;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("vis_null", 0) == 0 && name != "vis_nullgetter.dll" &&
        name != "vis_nullheader.dll")
      expected.push_back(name + " > Scope");
  }
  EXPECT_EQ(Captions(menu), expected);
  ASSERT_EQ(VisCount, 4);
  for (int i = 0; i < VisCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(VisModuleIndex[i], 1);
    Choose(i);
    StartAndWaitRunning();
    StopVisPlugin();
    ASSERT_TRUE(WaitEnded("the run to end"));
    ConfigVisPlugin(kParent);
  }
  EXPECT_EQ(Logged("config Scope parent=1 dll=1"), 4u);
  EXPECT_EQ(Logged("init Bars rate=44100 ch=2 latency=50 delay=50 parent=1 dll=1"), 0u);
}

TEST_F(VisPluginsTest, AClickChecksOneItemAndChoosesItsEntry) {
  Install("three", "vis_three.dll");
  Scan();
  Choose(2);
  EXPECT_EQ(VisSelected, 2);
  Choose(1);
  EXPECT_EQ(VisSelected, 1);
  std::vector<bool> checked;
  for (const QAction* item : submenu->actions())
    checked.push_back(item->isChecked());
  EXPECT_EQ(checked, (std::vector<bool>{false, true, false}));
}

TEST_F(VisPluginsTest, TheTableStopsAtAHundredEntries) {
  for (int i = 0; i < 34; ++i)
    Install("three", "vis_" + std::to_string(i) + ".dll");
  Scan();
  EXPECT_EQ(VisCount, 100);
  ASSERT_EQ(submenu->actions().size(), 100) << "no item past the table";
  Choose(99);
  EXPECT_EQ(VisSelected, 99);
}

TEST_F(VisPluginsTest, WithoutLibrariesStartAndConfigDoNothing) {
  Scan();
  EXPECT_TRUE(submenu->actions().isEmpty());
  StartVisPlugin(kParent);
  ConfigVisPlugin(kParent);
  EXPECT_EQ(VisThread, nullptr);
  EXPECT_TRUE(Log().empty());
}

TEST_F(VisPluginsTest, ARunRendersOnlyWhilePlayingAndQuitsOnceOnTheStopRequest) {
  Install("three", "vis_three.dll");
  Scan();
  Choose(1);
  StartAndWaitRunning();
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "host 1", "init Scope rate=44100 ch=2 latency=50 delay=50 parent=1 dll=1"}));
  EXPECT_TRUE(Loaded("vis_three.dll"));

  ASSERT_TRUE(LetRunnerPass());
  EXPECT_FALSE(LoggedStarting("render")) << "stopped: no Render";

  // What the wave output hands the feed reaches the running module: left sample 0x4D00.
  const uint8_t block[8] = {0x00, 0x4D, 0x00, 0x00, 0x00, 0x4D, 0x00, 0x00};
  FeedVisData(block, sizeof block);
  PlayState = psPlaying;
  ASSERT_TRUE(HandleMessagesUntil([this] { return Logged("render Scope 77") > 0; }, "a render"));

  StopVisPlugin();
  ASSERT_TRUE(WaitEnded("the run's end handled"));
  EXPECT_EQ(Logged("quit Scope"), 1u);
  EXPECT_FALSE(VisRunning);
  EXPECT_FALSE(Loaded("vis_three.dll")) << "the end handler unloads the library";
  EXPECT_EQ(stream.Taken(), std::vector<std::string>{"halt"}) << "the end handler's handshake";
}

// The feed runs on this thread, block after block, while the runner renders: every Render sees
// the rows of one whole block, never parts of two, and the two threads share nothing unguarded.
TEST_F(VisPluginsTest, EachRenderSeesTheRowsOfOneWholeBlock) {
  Install("one", "vis_one.dll");
  Scan();
  StartAndWaitRunning();
  PlayState = psPlaying;
  // Two blocks, each of one sample throughout, fed in turn.
  std::vector<uint8_t> blocks[2] = {std::vector<uint8_t>(kAudioBlockBytes, 0x11),
                                    std::vector<uint8_t>(kAudioBlockBytes, 0x22)};
  const auto renders = [this] {
    const auto lines = Log();
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind("render", 0) == 0; });
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (renders() < 20) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "gave up waiting for 20 renders";
    for (int i = 0; i < 400; ++i)
      FeedVisData(blocks[i % 2].data(), kAudioBlockBytes);
  }
  EXPECT_FALSE(LoggedStarting("torn")) << "a Render saw parts of two blocks";
  EXPECT_TRUE(LoggedStarting("render Bars 17") || LoggedStarting("render Bars 34"));
}

// A double click on the star while the module's Init still runs is a stop: once Init has
// succeeded the module is stopped, and nothing starts again by itself.
TEST_F(VisPluginsTest, ADoubleClickWhileInitRunsStopsTheModule) {
  const std::string gate = scratch.file("gate");
  ScopedEnv holdInit("VIS_TEST_INIT_GATE", gate);
  Install("one", "vis_one.dll");
  Scan();
  StartStopVisPlugin(kParent);  // Init waits at the gate
  ASSERT_NE(VisThread, nullptr);
  StartStopVisPlugin(kParent);
  ASSERT_TRUE(WriteFileText(gate, ""));
  ASSERT_TRUE(WaitEnded("the run's end after a stop during Init"));
  EXPECT_EQ(Logged("quit Bars"), 1u);
  // The run's end was the last thing its runner posted: what is still queued is handled here.
  HandleMessages(false);
  EXPECT_EQ(VisThread, nullptr) << "a start came back by itself";
  EXPECT_FALSE(VisRunning);
  EXPECT_EQ(Logged("init Bars rate=44100 ch=2 latency=50 delay=50 parent=1 dll=1"), 1u);
}

// The same double click once the module runs stops it; the next one starts it again.
TEST_F(VisPluginsTest, DoubleClicksStopAndStartARunningModule) {
  Install("one", "vis_one.dll");
  Scan();
  StartStopVisPlugin(kParent);
  ASSERT_TRUE(HandleMessagesUntil([] { return VisRunning.load(); }, "the module running"));
  StartStopVisPlugin(kParent);
  ASSERT_TRUE(WaitEnded("the run's end"));
  EXPECT_EQ(Logged("quit Bars"), 1u);
  StartStopVisPlugin(kParent);
  ASSERT_TRUE(HandleMessagesUntil([] { return VisRunning.load(); }, "the second run"));
}

TEST_F(VisPluginsTest, AFailedInitEndsTheRunWithoutQuitAndUnloads) {
  Install("initfails", "vis_initfails.dll");
  Scan();
  StartVisPlugin(kParent);
  ASSERT_TRUE(WaitEnded("the failed run's end"));
  EXPECT_FALSE(VisRunning);
  EXPECT_EQ(Log().size(), 2u) << "host, init and nothing more";
  EXPECT_FALSE(LoggedStarting("quit"));
  EXPECT_FALSE(Loaded("vis_initfails.dll"));
}

TEST_F(VisPluginsTest, AModuleClosedByItsOwnWindowEndsWithoutQuit) {
  const std::string fifo = scratch.file("window");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ScopedEnv window("VIS_TEST_CLOSE", fifo);
  Install("three", "vis_three.dll");
  Scan();
  StartAndWaitRunning();
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "x", 1), 1);  // the user closes the module's window
  close(writer);
  ASSERT_TRUE(WaitEnded("the run's end after the window closed"));
  EXPECT_EQ(Logged("closed"), 1u) << "the window's event dispatched in the runner";
  EXPECT_FALSE(LoggedStarting("quit"));
  EXPECT_FALSE(VisRunning);
  EXPECT_FALSE(Loaded("vis_three.dll"));
}

TEST_F(VisPluginsTest, AModuleThatNeverPostsItsQuitMessageStillEnds) {
  Install("noquit", "vis_noquit.dll");
  Scan();
  StartAndWaitRunning();
  StopVisPlugin();
  ASSERT_TRUE(WaitEnded("the run's end without a quit message"));
  EXPECT_EQ(Logged("quit Bars"), 1u);
  EXPECT_FALSE(Loaded("vis_noquit.dll"));
}

TEST_F(VisPluginsTest, TheProgramsEndDoesNotWaitForeverForAModuleThatNeverQuits) {
  Install("noquit", "vis_noquit.dll");
  Scan();
  StartAndWaitRunning();
  EndVisPlugin();  // returns: the module's quit message never comes
  EXPECT_EQ(VisThread, nullptr);
  EXPECT_FALSE(VisRunning);
  EXPECT_EQ(Logged("quit Bars"), 1u);
  EXPECT_FALSE(Loaded("vis_noquit.dll"));
}

TEST_F(VisPluginsTest, AChoiceMadeWhileRunningTakesEffectAtTheNextStart) {
  Install("three", "vis_three.dll");
  Scan();
  StartAndWaitRunning();
  Choose(2);
  EXPECT_EQ(VisSelected, 2);
  PlayState = psPlaying;
  ASSERT_TRUE(HandleMessagesUntil([this] { return LoggedStarting("render Bars"); }, "Bars"));
  EXPECT_FALSE(LoggedStarting("init Fire"));
  StopVisPlugin();
  ASSERT_TRUE(WaitEnded("the end of Bars"));
  StartAndWaitRunning();
  EXPECT_TRUE(LoggedStarting("init Fire"));
}

TEST_F(VisPluginsTest, AStartAskedForWhileTheLastRunIsEndingFollowsIt) {
  Install("three", "vis_three.dll");
  Scan();
  StartAndWaitRunning();
  StopVisPlugin();
  StartVisPlugin(kParent);  // the first runner has not ended yet
  ASSERT_TRUE(HandleMessagesUntil(
      [this] {
        return Logged("init Bars rate=44100 ch=2 latency=50 delay=50 parent=1 dll=1") == 2;
      },
      "the second start"));
  EXPECT_EQ(Logged("quit Bars"), 1u) << "the first run ended before the second began";
  ASSERT_TRUE(HandleMessagesUntil([] { return VisRunning.load(); }, "the second run"));
}

TEST_F(VisPluginsTest, ConfigurationOnlyWhileNoModuleRuns) {
  Install("three", "vis_three.dll");
  Scan();
  Choose(1);
  StartAndWaitRunning();
  ConfigVisPlugin(kParent);
  EXPECT_FALSE(LoggedStarting("config")) << "refused while running";
  StopVisPlugin();
  ASSERT_TRUE(WaitEnded("the run's end"));

  ConfigVisPlugin(kParent);
  EXPECT_EQ(Logged("config Scope parent=1 dll=1"), 1u);
  EXPECT_FALSE(Loaded("vis_three.dll")) << "unloaded once the configuration returned";
}

TEST_F(VisPluginsTest, ALibraryGoneSinceTheScanStartsNothing) {
  Install("three", "vis_three.dll");
  Scan();
  fs::remove(folder.file("vis_three.dll"));
  StartVisPlugin(kParent);
  ConfigVisPlugin(kParent);
  EXPECT_EQ(VisThread, nullptr);
  EXPECT_TRUE(Log().empty());
}

}  // namespace
