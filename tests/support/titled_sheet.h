// A test disc image's sheet with TITLE and PERFORMER lines added, for CD-Text.
#pragma once

#include <string>
#include <vector>

#include "tests/support/disc_image.h"

// Writes "titled.cue" beside the image: discLines first, then the image's own sheet with
// trackLines[i] after the i-th TRACK line. Returns its path.
std::string WriteTitledSheet(const TestDiscImage& image, const std::string& discLines,
                             const std::vector<std::string>& trackLines);
