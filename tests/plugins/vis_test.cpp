// Visualization libraries for the tests, one source built in several variants (see
// CMakeLists.txt). Every call a module gets is appended as a line to the file named by
// $VIS_TEST_LOG, so a test reads what happened even after the library is unloaded. With
// $VIS_TEST_CLOSE naming a FIFO, a running module watches it as its "window": a byte written
// there is the user closing the window. With $VIS_TEST_INIT_GATE naming a file, Init waits
// (a minute at most) until that file exists. Render logs "torn" when the first row is not all
// one byte: the tests feed blocks of one sample each.
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "sdk/velora_vis.h"

#define VIS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

#ifdef VIS_TEST_INIT_FAILS
constexpr bool kInitFails = true;
#else
constexpr bool kInitFails = false;
#endif
#ifdef VIS_TEST_NO_MODULE
constexpr bool kNoModule = true;
#else
constexpr bool kNoModule = false;
#endif
#ifdef VIS_TEST_NEVER_QUITS
constexpr bool kNeverQuits = true;
#else
constexpr bool kNeverQuits = false;
#endif

const veloraVisHost* Host = nullptr;
int WindowFd = -1;

void Log(const char* Format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* Format, ...) {
  const char* path = std::getenv("VIS_TEST_LOG");
  if (!path) return;
  char line[256];
  va_list args;
  va_start(args, Format);
  const int length = std::vsnprintf(line, sizeof line - 1, Format, args);
  va_end(args);
  if (length <= 0) return;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  line[length] = '\n';
  const ssize_t written = write(fd, line, static_cast<size_t>(length) + 1);
  static_cast<void>(written);
  close(fd);
}

void CloseWindow() {
  if (WindowFd < 0) return;
  Host->UnwatchFd(WindowFd);
  close(WindowFd);
  WindowFd = -1;
}

void WindowEvent(void*) {
  char byte;
  while (read(WindowFd, &byte, 1) == 1) {
  }
  Log("closed");
  CloseWindow();
  Host->PostQuitMessage();
}

void Config(winampVisModule* Module) {
  Log("config %s parent=%d dll=%d", Module->description, Module->hwndParent != 0,
      Module->hDllInstance != nullptr);
}

// Init held until the test lets it go on.
void WaitAtTheGate() {
  const char* gate = std::getenv("VIS_TEST_INIT_GATE");
  if (!gate) return;
  const timespec pause = {0, 10 * 1000 * 1000};
  for (int i = 0; i < 6000 && access(gate, F_OK) != 0; ++i)
    nanosleep(&pause, nullptr);
}

int Init(winampVisModule* Module) {
  WaitAtTheGate();
  Log("init %s rate=%d ch=%d latency=%d delay=%d parent=%d dll=%d", Module->description,
      Module->sRate, Module->nCh, Module->latencyMs, Module->delayMs, Module->hwndParent != 0,
      Module->hDllInstance != nullptr);
  if (kInitFails) return 1;
  if (const char* fifo = std::getenv("VIS_TEST_CLOSE")) {
    WindowFd = open(fifo, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (WindowFd >= 0 && Host->WatchFd(WindowFd, WindowEvent, nullptr) != 0) return 1;
  }
  return 0;
}

int Render(winampVisModule* Module) {
  Log("render %s %d", Module->description, Module->waveformData[0][0]);
  const unsigned char* row = Module->waveformData[0];
  if (std::memcmp(row, row + 1, 287) != 0) Log("torn %s", Module->description);
  return 0;
}

void Quit(winampVisModule* Module) {
  Log("quit %s", Module->description);
  if (kNeverQuits) return;
  CloseWindow();
  Host->PostQuitMessage();
}

winampVisModule Modules[] = {
    {"Bars", 0, nullptr, 0, 0, 0, 0, 0, 0, {}, {}, Config, Init, Render, Quit, nullptr},
    {"Scope", 0, nullptr, 0, 0, 0, 0, 0, 0, {}, {}, Config, Init, Render, Quit, nullptr},
    {"Fire", 0, nullptr, 0, 0, 0, 0, 0, 0, {}, {}, Config, Init, Render, Quit, nullptr},
};

// With VIS_TEST_NULL_ENTRY naming an entry point (Config, Init, Render, Quit), the first
// module lacks it; the others are whole.
winampVisModule* Module(int Index) {
#ifdef VIS_TEST_NULL_ENTRY
  Modules[0].VIS_TEST_NULL_ENTRY = nullptr;
#endif
  return &Modules[Index];
}

[[maybe_unused]] winampVisModule* GetModule(int Index) {
  if (kNoModule) return nullptr;
  return Index >= 0 && Index < VIS_TEST_MODULES ? Module(Index) : nullptr;
}

#ifdef VIS_TEST_NULL_GETTER
[[maybe_unused]] winampVisHeader Header = {VIS_TEST_VERSION, "Velora test visualization", nullptr};
#else
[[maybe_unused]] winampVisHeader Header = {VIS_TEST_VERSION, "Velora test visualization",
                                           GetModule};
#endif

}  // namespace

VIS_EXPORT void veloraVisSetHost(const veloraVisHost* NewHost) {
  Host = NewHost;
  Log("host %d", NewHost->version);
}

#ifndef VIS_TEST_NO_ENTRY
VIS_EXPORT winampVisHeader* winampVisGetHeader() {
#ifdef VIS_TEST_NULL_HEADER
  return nullptr;
#else
  return &Header;
#endif
}
#endif
