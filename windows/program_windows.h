// The program's five windows, made and unmade in one order by the program and by the tests of
// the windows.
#pragma once

// Makes the main window (whose construction starts the player), the effects panel, the program
// editor and the Options dialog, and shows none of them; the About box is made at its first
// opening (TForm1::Help1Click). The panel and the
// editor are tool windows of the main window (transient for it): the window system keeps them
// off the taskbar and out of the window switcher, and minimises them with it. Where the
// program cannot place its windows (SideWindowsInSurface) they are parts of the main window's
// surface instead.
void CreateProgramWindows();
// Destroys them (and the About box, if made) in the reverse order and clears their pointers.
void DestroyProgramWindows();
