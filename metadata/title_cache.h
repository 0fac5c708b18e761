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
// Titles that could not be written are kept in memory for the rest of the run instead (the
// first failure in a folder is noted on standard error), so that they are found here still;
// WriteCachedTitles is false then.
std::optional<TReleaseTitles> ReadCachedTitles(const TDiscId& Disc);
bool WriteCachedTitles(const TDiscId& Disc, const TReleaseTitles& Titles);

// Keeps Png, a picture made by CoverPng, as the disc's front cover; false when it cannot.
bool WriteCachedCover(const std::string& DiscId, const QByteArray& Png);
// The kept front cover's path, or an empty text when there is none.
std::string CachedCoverPath(const std::string& DiscId);

// The file formats, for tests: the titles as kept, and read back.
QByteArray CachedTitlesText(const TReleaseTitles& Titles);
std::optional<TReleaseTitles> ParseCachedTitles(const QByteArray& Text);
