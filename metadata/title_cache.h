// The titles and front covers found for discs, kept in $XDG_CACHE_HOME/velora/ (by default
// ~/.cache/velora/) by disc ID, so that a disc known once shows its titles at once, also
// offline. Every file is written whole or not at all (a temporary file renamed over it), and
// the folder is kept below kTitleCacheBytes by removing the files written longest ago.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

#include "metadata/release_titles.h"

inline constexpr qint64 kTitleCacheBytes = 20 * 1024 * 1024;

// A disc ID as the service makes them: 28 characters of A-Z, a-z, 0-9, '.', '_' and '-'. Only
// such an ID names a file, so no reply can reach a file outside the folder.
bool IsDiscId(const std::string& Id);

// The folder, ending in '/'.
std::string TitleCacheFolder();

// The titles kept for the disc; none when there are none, or the file is damaged or does not
// fit the disc (another count of tracks).
std::optional<TReleaseTitles> ReadCachedTitles(const TDiscId& Disc);
bool WriteCachedTitles(const TDiscId& Disc, const TReleaseTitles& Titles);

// Keeps Picture as the disc's front cover when it is a picture (decoded, at most
// kMaxCoverSide pixels a side, and stored again as PNG); false, with nothing written, when it
// is not.
bool WriteCachedCover(const std::string& DiscId, const QByteArray& Picture);
inline constexpr int kMaxCoverSide = 1200;
// The kept front cover's path, or an empty text when there is none.
std::string CachedCoverPath(const std::string& DiscId);

// The file formats, for tests: the titles as kept, and read back.
QByteArray CachedTitlesText(const TReleaseTitles& Titles);
std::optional<TReleaseTitles> ParseCachedTitles(const QByteArray& Text);
