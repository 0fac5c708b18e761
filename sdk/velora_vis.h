/* Velora's visualization plug-in interface.
 *
 * A plug-in is a shared library named "vis_<anything>.dll", put beside the player's program
 * file (or in its installed folder, lib/velora/). It exports, with C linkage:
 *
 *   winampVisHeader* winampVisGetHeader(void);            required
 *   void veloraVisSetHost(const veloraVisHost* host);     optional, see below
 *
 * The records keep the layout of Winamp's visualization interface, with every pointer and
 * handle at the native width, so a Winamp visualization ports by replacing its window code.
 *
 * Threads
 *   - The player's user-interface thread calls winampVisGetHeader, getModule, veloraVisSetHost
 *     and Config.
 *   - A running module lives in a thread of its own, the runner, made for each start: Init,
 *     Render and Quit are called there, and the module's window belongs there. The runner
 *     sleeps 50 ms between passes, calls Render at most 20 times a second and only while the
 *     player is playing, and services the module's window (see WatchFd) between renders, also
 *     while not playing.
 *   - The runner writes waveformData and spectrumData right before each Render, with the
 *     samples of the block that started playing last: Render reads the rows of one whole block,
 *     and nothing writes them while a module call runs.
 *
 * A run
 *   1. The player loads the library, calls veloraVisSetHost, then getModule(index).
 *   2. In the runner: hwndParent, hDllInstance, sRate (44100), nCh (2), latencyMs (50) and
 *      delayMs (50) are written, then Init. Init returns 0 on success; any other value ends
 *      the run at once, without Quit.
 *   3. Render while playing. Its result is not used.
 *   4. When the user stops the module, Quit is called once. The module closes its window and
 *      calls host->PostQuitMessage(); the run ends when the runner takes that message, and
 *      the library is unloaded. A module whose own window is closed by the user posts the
 *      quit message itself: the run then ends without Quit.
 *      A module that has not posted the quit message 2 seconds after Quit is abandoned: the
 *      run ends anyway and the library is unloaded.
 *
 * Sample data: entries 0 to 287 of each row are written, row 0 from the left channel and row
 * 1 from the right; each byte is the high byte of a signed 16-bit sample, read as unsigned
 * (0 is silence and 128 the most negative value). spectrumData holds the same bytes as
 * waveformData: a module that wants a spectrum computes it.
 */
#ifndef VELORA_VIS_H
#define VELORA_VIS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The header version the player loads; a library whose header says otherwise is not listed. */
#define VIS_HDRVER 0x101

typedef struct winampVisModule {
  const char* description; /* the module's name, shown in the player's menu */
  uintptr_t hwndParent;    /* X11 window id of the player's main window (0 when it has none) */
  void* hDllInstance;      /* the library's handle, as the player's loader gave it */
  int sRate;
  int nCh;
  int latencyMs;
  int delayMs;
  int spectrumNch; /* left to the module */
  int waveformNch; /* left to the module */
  unsigned char spectrumData[2][576];
  unsigned char waveformData[2][576];
  void (*Config)(struct winampVisModule* this_mod); /* user-interface thread; modal */
  int (*Init)(struct winampVisModule* this_mod);    /* runner; 0 = success */
  int (*Render)(struct winampVisModule* this_mod);  /* runner */
  void (*Quit)(struct winampVisModule* this_mod);   /* runner */
  void* userData;                                   /* left to the module */
} winampVisModule;

typedef struct {
  int version;             /* VIS_HDRVER */
  const char* description; /* the library's name; not shown */
  /* Module `index` (0, 1, 2, ...), or NULL past the last one. */
  winampVisModule* (*getModule)(int index);
} winampVisHeader;

typedef winampVisHeader* (*winampVisGetHeaderType)(void);

/* The calls the player offers a module. */
#define VELORA_VIS_HOST_VERSION 1

typedef struct veloraVisHost {
  int version; /* VELORA_VIS_HOST_VERSION */

  /* Runner thread (Init, Render, Quit, or a dispatch function below): posts the quit message
   * to the runner's queue. The run ends when the runner takes it. */
  void (*PostQuitMessage)(void);

  /* Runner thread: services a file descriptor, for example the module's own display
   * connection (ConnectionNumber of an Xlib Display). Between renders the runner polls it
   * without waiting; when it is readable, dispatch(context) is called in the runner thread,
   * at most once per pass, so dispatch must handle everything that is pending (for Xlib: loop
   * while XPending). Returns 0, or -1 when the fd is negative or already watched or the
   * calling thread is not a runner. */
  int (*WatchFd)(int fd, void (*dispatch)(void* context), void* context);
  /* Runner thread: stops servicing fd. The runner forgets every fd when the run ends. */
  void (*UnwatchFd)(int fd);

  /* User-interface thread, from inside Config: handles the player's pending events once, so
   * that the music and the player's windows go on while a configuration dialog is open. Call
   * it often (every 20 ms or so) from the dialog's own loop. */
  void (*ProcessHostEvents)(void);
} veloraVisHost;

/* Optional export: the player calls it right after loading the library for a run or a
 * configuration, before getModule. `host` stays valid while the library is loaded. */
typedef void (*veloraVisSetHostType)(const veloraVisHost* host);

#ifdef __cplusplus
}
#endif

#endif /* VELORA_VIS_H */
