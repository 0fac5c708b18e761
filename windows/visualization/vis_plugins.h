// The visualization modules found beside the program: the table and the "Visual Plug "
// submenu built at start-up, the choice of a module, loading it, configuring it, and the
// start and stop requests for its runner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dynamic_library.h"
#include "sdk/velora_vis.h"
#include "windows/visualization/vis_runner.h"

class QAction;
class QMenu;

// The table holds this many entries; modules past them are not listed.
inline constexpr int32_t kMaxVisEntries = 100;

// Entry i is module VisModuleIndex[i] of the library ProgramFolder + VisFiles[i], and the
// i-th item of the submenu.
extern std::string VisFiles[kMaxVisEntries + 1];
extern int32_t VisModuleIndex[kMaxVisEntries + 1];
extern int32_t VisCount;
// The chosen entry; 0 at start, before any item is checked.
extern int32_t VisSelected;
// The library loaded for the chosen entry, its header; VisModule (audio/vis_feed.h) is the
// record.
extern platform::HMODULE VisLibrary;
extern winampVisHeader* VisHeader;
// The runner of the last start, until its end has been handled.
extern std::unique_ptr<vis> VisThread;

// Makes the "Visual Plug " item, inserts it at position 2 of PopupMenu1 and fills it and the
// table from ProgramFolder's "vis_*.dll" libraries, in the order the folder lists them.
// Returns the submenu.
QMenu* ScanVisPlugins(QMenu* PopupMenu1);
// Appends the modules of one library of ProgramFolder to the table and the submenu; unloads
// it again. A library that does not load, lacks winampVisGetHeader or has another header
// version adds nothing.
void AddVisLibrary(const std::string& FileName);
// Handler of every entry's item: checks it and chooses its entry for the next start or
// configuration.
void VisItemClick(QAction* Sender);
// Loads the chosen entry's library: VisLibrary, VisHeader, VisModule (nullptr when the
// library or its module is gone). The caller unloads it.
void LoadSelectedVisModule();
// Starts a runner for the chosen entry; ParentWindow is the main window's handle. Does
// nothing while a module runs or none is listed. A start asked for while the last runner is
// still ending is carried out when it has ended.
void StartVisPlugin(uintptr_t ParentWindow);
// The star's double click and "Start/Stop Visual Plug": stops the module that runs or is
// still in its Init, else starts the chosen one as StartVisPlugin does.
void StartStopVisPlugin(uintptr_t ParentWindow);
// The runner's end handler, on the user-interface thread: the stream handshake, then the
// runner's library unloaded.
void VisThreadTerminate(vis* Sender);
// "Config Visual Plug": the chosen module's Config, modal, while no runner exists.
void ConfigVisPlugin(uintptr_t ParentWindow);
// The program is ending: asks a running module to stop and waits a bounded time for its
// runner. A runner still inside a module call then is left to end with the process.
void EndVisPlugin();
