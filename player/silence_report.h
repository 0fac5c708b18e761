// After a recording in which the disc could not give some frames: tells the user which
// stretches of the file are silence, by track and time within the track.
#pragma once

#include <string>

#include "audio/recorder.h"

// The message for the frames noted in Unreadable of the file FileName, using the track table
// of the disc; empty when every frame was read.
std::string SilencedStretchesText(const TUnreadableFrames& Unreadable, const std::string& FileName);
// Shows the message for the recording just finished, if it has silenced stretches.
// User-interface thread, after the stop.
void ReportSilencedStretches();
