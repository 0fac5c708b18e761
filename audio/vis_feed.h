// What the wave output shares with a running visualization module: the module's record, the
// flag that says a module runs, and the feed that hands each block the sound card starts
// playing to the runner, which copies it into the record's sample rows before each Render.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/velora_vis.h"

// A runner is running a module. Set by the runner once the module's Init has succeeded and
// cleared when its run ends; cleared by the user-interface thread as the stop request.
extern std::atomic<bool> VisRunning;
// The chosen module's record, inside its loaded library; nullptr when there is none. Written
// on the user-interface thread only while no runner exists.
extern winampVisModule* VisModule;

// Entries of each sample row that the feed writes; the rest are left alone.
inline constexpr int kVisPicks = 288;

// The stop request: the runner sees it, calls the module's Quit and ends.
void StopVisPlugin();
// Runner thread, once the module's Init has succeeded: forgets rows fed for an earlier run and
// sets VisRunning.
void StartVisFeed();

// User-interface thread (the wave output's buffer-done handler). Block: interleaved stereo
// 16-bit frames, Length bytes of them, or nullptr. With a module running, picks the rows for
// entries 0 to 287 of both rows of waveformData and spectrumData: the high bytes of 288 frames
// spread evenly over a whole block (frame k = i * 98/3 rounded), or over Length when the block
// is shorter than that; never a byte past Length. They wait for the runner's TakeVisData.
void FeedVisData(const uint8_t* Block, uint32_t Length);
// Runner thread, right before Render: writes the rows fed last into Module's record, when a
// block has been fed since the last call; the record stays as it is otherwise. The record is
// only ever written here, so Render reads the rows of one whole block.
void TakeVisData(winampVisModule* Module);
