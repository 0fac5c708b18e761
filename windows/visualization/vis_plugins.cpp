#include "windows/visualization/vis_plugins.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <chrono>
#include <thread>

#include "audio/vis_feed.h"
#include "cdrom/drive_list.h"
#include "platform/find_files.h"
#include "player/player_commands.h"
#include "windows/visualization/vis_host.h"

std::string VisFiles[kMaxVisEntries + 1];
int32_t VisModuleIndex[kMaxVisEntries + 1];
int32_t VisCount = 0;
int32_t VisSelected = 0;
platform::HMODULE VisLibrary = nullptr;
winampVisHeader* VisHeader = nullptr;
std::unique_ptr<vis> VisThread;

namespace {

QMenu* VisualPlugMenu = nullptr;
QActionGroup* VisGroup = nullptr;
// A start asked for while the last runner was still ending, with its parent window.
bool StartPending = false;
uintptr_t PendingParent = 0;
bool Configuring = false;

// How long the program's end waits for a runner: a pass, Quit, and the time a module has to
// post its quit message after it.
constexpr auto kEndWait = std::chrono::seconds(4);

// The library's header when it exports one of our version, else nullptr.
winampVisHeader* HeaderOf(platform::HMODULE Library) {
  auto getHeader = reinterpret_cast<winampVisGetHeaderType>(
      platform::GetProcAddress(Library, "winampVisGetHeader"));
  if (!getHeader) return nullptr;
  winampVisHeader* header = getHeader();
  if (!header || header->version != VIS_HDRVER || !header->getModule) return nullptr;
  return header;
}

// A module the player can run: every entry point it will call is there.
winampVisModule* UsableModule(winampVisModule* Module) {
  if (Module && Module->Config && Module->Init && Module->Render && Module->Quit) return Module;
  return nullptr;
}

// A menu caption shows '&' as itself only when doubled.
QString MenuText(const std::string& FileName, const char* Description) {
  QString text = QString::fromStdString(FileName) + " > " + QString::fromUtf8(Description);
  return text.replace('&', "&&");
}

// A runner exists from its start until its end has been handled.
bool RunnerExists() {
  return VisThread != nullptr;
}

}  // namespace

QMenu* ScanVisPlugins(QMenu* PopupMenu1) {
  VisualPlugMenu = new QMenu("Visual Plug ", PopupMenu1);
  VisualPlugMenu->setFont(PopupMenu1->font());
  VisGroup = new QActionGroup(VisualPlugMenu);
  const QList<QAction*> items = PopupMenu1->actions();
  PopupMenu1->insertMenu(items.size() > 2 ? items[2] : nullptr, VisualPlugMenu);
  VisCount = 0;
  VisSelected = 0;
  for (const std::string& name : platform::FindFiles(ProgramFolder, "vis_*.dll"))
    AddVisLibrary(name);
  return VisualPlugMenu;
}

void AddVisLibrary(const std::string& FileName) {
  const platform::HMODULE library = platform::LoadLibrary(ProgramFolder + FileName);
  if (winampVisHeader* header = library ? HeaderOf(library) : nullptr) {
    int32_t index = 0;
    for (winampVisModule* module = header->getModule(index);
         module != nullptr && VisCount < kMaxVisEntries; module = header->getModule(++index)) {
      if (!UsableModule(module)) continue;
      QAction* item = VisualPlugMenu->addAction(MenuText(FileName, module->description));
      item->setCheckable(true);
      item->setActionGroup(VisGroup);
      QObject::connect(item, &QAction::triggered, item, [item] { VisItemClick(item); });
      VisFiles[VisCount] = FileName;
      VisModuleIndex[VisCount] = index;
      VisCount += 1;
    }
  }
  platform::FreeLibrary(library);
}

void VisItemClick(QAction* Sender) {
  Sender->setChecked(true);
  const int32_t position = static_cast<int32_t>(VisualPlugMenu->actions().indexOf(Sender));
  if (position >= 0 && position < VisCount) VisSelected = position;
}

void LoadSelectedVisModule() {
  VisLibrary = platform::LoadLibrary(ProgramFolder + VisFiles[VisSelected]);
  VisHeader = VisLibrary ? HeaderOf(VisLibrary) : nullptr;
  VisModule = nullptr;
  if (VisHeader) {
    OfferVisHost(VisLibrary);
    VisModule = UsableModule(VisHeader->getModule(VisModuleIndex[VisSelected]));
  }
}

void StartVisPlugin(uintptr_t ParentWindow) {
  if (VisRunning || VisCount == 0 || Configuring) return;
  if (RunnerExists()) {
    StartPending = true;
    PendingParent = ParentWindow;
    return;
  }
  LoadSelectedVisModule();
  if (VisModule == nullptr) {
    platform::FreeLibrary(VisLibrary);
    VisLibrary = nullptr;
    return;
  }
  VisThread = std::make_unique<vis>(VisModule, VisLibrary, ParentWindow, VisThreadTerminate);
}

void StartStopVisPlugin(uintptr_t ParentWindow) {
  if (RunnerExists() && VisThread->Initialising()) {
    VisThread->Stop();
  } else if (VisRunning) {
    StopVisPlugin();
  } else {
    StartVisPlugin(ParentWindow);
  }
}

void VisThreadTerminate(vis* Sender) {
  // A runner whose end the program's end has already handled.
  if (Sender == nullptr || Sender != VisThread.get()) return;
  PostStreamCommand(scHalt);
  platform::FreeLibrary(Sender->Library());
  VisThread.reset();
  if (StartPending) {
    StartPending = false;
    StartVisPlugin(PendingParent);
  }
}

void ConfigVisPlugin(uintptr_t ParentWindow) {
  if (VisRunning || VisCount == 0 || RunnerExists() || Configuring) return;
  LoadSelectedVisModule();
  if (VisModule != nullptr) {
    VisModule->hwndParent = ParentWindow;
    VisModule->hDllInstance = VisLibrary;
    // The module's dialog may hand the player its events meanwhile: no second configuration
    // or start from there.
    Configuring = true;
    VisModule->Config(VisModule);
    Configuring = false;
  }
  platform::FreeLibrary(VisLibrary);
}

void EndVisPlugin() {
  StartPending = false;
  if (!RunnerExists()) return;
  VisThread->Abandon();
  const auto deadline = std::chrono::steady_clock::now() + kEndWait;
  while (!VisThread->Ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (VisThread->Ended()) {
    platform::FreeLibrary(VisThread->Library());
    VisThread.reset();
  } else {
    // Still inside a module call: it goes on with its library loaded until the process ends.
    VisThread->Detach();
    static_cast<void>(VisThread.release());
  }
}
