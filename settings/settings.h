// The player's settings, kept under HKEY_CURRENT_USER\velora\Option, and the autorun
// entry that starts the player minimised at log-in.
#pragma once

#include <cstdint>
#include <string>

// Index into the drive list of the drive to play from. A value that names no drive of the
// list (-1 once the Options dialog closed without a choice, or a drive gone since the last run)
// plays from the first drive, so no command goes to an address outside the list.
extern int32_t ActiveDrive;
// Keep the autorun entry in the Run key.
extern bool AutoRun;
// Start playing as soon as a disc with audio tracks is loaded.
extern bool AutoPlay;
// Show the tip of the day when the main window is shown.
extern bool ShowTips;
// Seconds skipped by one fast forward or reverse.
extern int32_t FFSpeed;
// Ask the MusicBrainz web service for the titles and cover of a disc it has not seen yet.
// Off, nothing is sent over the network.
extern bool LookUpTitles;
// Tell the desktop's notification service the title of each track as it starts. Off by
// default.
extern bool NotifyTracks;

// "Drive speed while playing": quiet (true, the default) has the drive read slowly while the
// player plays; full leaves it at its fastest. Recording always reads at full speed.
extern bool QuietDrive;

// Fills the settings from the registry; what is missing or unreadable takes its default.
// Creates the key "velora" on the first start.
void LoadSettings();

// Writes the settings, then brings the autorun entry up to date. On the first value that
// cannot be written it shows the failure, stops and returns false; the values before it stay
// written and the autorun entry is left alone.
bool SaveSettings();

// Fills LookUpTitles alone, creating nothing: for the tools, which keep no settings of their own.
void LoadLookUpSetting();

// The read offset, in samples, kept for the drive of that model ("VENDOR MODEL" as its INQUIRY
// names it); 0 when none is kept. A drive's offset is a property of its model.
int32_t ReadOffsetSetting(const std::string& Model);
// Keeps it; false (the failure shown) when it cannot be written.
bool SaveReadOffsetSetting(const std::string& Model, int32_t Samples);

// Every setting back at its default, as before the first load; nothing is read or written.
void ResetSettings();

// Makes the value `Name` of the Run key hold `Command` (Enable) or removes it. Any failure is
// ignored: typically the user may not write there, and the settings are saved all the same.
void SetAutorun(const std::string& Name, const std::string& Command, bool Enable);
