// vis_velora.dll: Velora's own visualization, an oscilloscope and a spectrum in a window of
// its own. The two exports are the library's only visible symbols.
#include <atomic>
#include <memory>

#include "plugins/vis_velora/config_dialog.h"
#include "plugins/vis_velora/scope_window.h"
#include "plugins/vis_velora/vis_settings.h"
#include "sdk/velora_vis.h"

namespace {

using vis_velora::ScopeWindow;

// Set on the user-interface thread before the run's thread is made, read there.
std::atomic<const veloraVisHost*> host{nullptr};

ScopeWindow* WindowOf(winampVisModule* Module) {
  return static_cast<ScopeWindow*>(Module->userData);
}

// Closes the window and its connection and posts the quit message that ends the run. Once
// only: after the user's close box, a Quit finds nothing left to do.
void EndRun(winampVisModule* Module) {
  std::unique_ptr<ScopeWindow> window(WindowOf(Module));
  if (!window) return;
  Module->userData = nullptr;
  const veloraVisHost* calls = host.load();
  calls->UnwatchFd(window->Fd());
  window.reset();
  calls->PostQuitMessage();
}

void Dispatch(void* Context) {
  auto* module = static_cast<winampVisModule*>(Context);
  ScopeWindow* window = WindowOf(module);
  if (window != nullptr && !window->HandleEvents()) EndRun(module);
}

void Config(winampVisModule* Module) {
  const std::string path = vis_velora::SettingsPath();
  const auto chosen =
      vis_velora::RunConfigDialog(vis_velora::LoadSettings(path), Module->hwndParent, host.load());
  if (chosen) vis_velora::SaveSettings(path, *chosen);
}

int Init(winampVisModule* Module) {
  const veloraVisHost* calls = host.load();
  if (calls == nullptr || calls->version < 1 || calls->WatchFd == nullptr ||
      calls->UnwatchFd == nullptr || calls->PostQuitMessage == nullptr) {
    return 1;
  }
  auto window =
      ScopeWindow::Open(vis_velora::LoadSettings(vis_velora::SettingsPath()), Module->hwndParent);
  if (!window) return 1;
  if (calls->WatchFd(window->Fd(), Dispatch, Module) != 0) return 1;
  Module->userData = window.release();
  return 0;
}

int Render(winampVisModule* Module) {
  ScopeWindow* window = WindowOf(Module);
  if (window == nullptr) return 0;
  if (!window->HandleEvents()) {
    EndRun(Module);
    return 0;
  }
  window->Render(Module->waveformData);
  return 0;
}

void Quit(winampVisModule* Module) {
  EndRun(Module);
}

winampVisModule* GetModule(int Index);

winampVisModule scopeModule = {
    .description = "Oscilloscope and Spectrum",
    .hwndParent = 0,
    .hDllInstance = nullptr,
    .sRate = 0,
    .nCh = 0,
    .latencyMs = 0,
    .delayMs = 0,
    .spectrumNch = 0,
    .waveformNch = 2,
    .spectrumData = {},
    .waveformData = {},
    .Config = Config,
    .Init = Init,
    .Render = Render,
    .Quit = Quit,
    .userData = nullptr,
};

winampVisHeader header = {VIS_HDRVER, "Velora visualization", GetModule};

winampVisModule* GetModule(int Index) {
  return Index == 0 ? &scopeModule : nullptr;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) winampVisHeader* winampVisGetHeader(void) {
  return &header;
}

__attribute__((visibility("default"))) void veloraVisSetHost(const veloraVisHost* Host) {
  host.store(Host);
}

}  // extern "C"
