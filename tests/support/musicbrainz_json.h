// Replies of the MusicBrainz web service for a disc ID, made up for tests in the service's
// JSON layout (releases, their media, the discs and tracks of each medium).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <string>
#include <vector>

#include "cdrom/disc_id.h"

struct TMadeUpRelease {
  std::string Id = "00000000-0000-4000-8000-000000000001";
  std::string Title = "Made-up Album";
  std::string Artist = "Made-up Band";
  std::string Status = "Official";
  std::string Date = "2001-02-03";
  QJsonValue MediumPosition = 1;  // of the medium that carries the disc
  bool FrontCover = true;
  // Each track's title; as many as the disc has audio tracks unless a test wants otherwise.
  std::vector<std::string> TrackTitles;
  // The medium's disc: the disc's own ID and offsets unless changed.
  std::string DiscId;
  std::vector<int32_t> Offsets;
};

// The disc of the service's published example (CDTOC 4+96+2D2B+6256+B327+D84A), under Id.
TDiscId ExampleDisc(const char* Id = "nljDXdC8B_pDwbdY1vZJvdrAZI4-");

// A release for Disc, with "Track 1", "Track 2" ... as titles.
TMadeUpRelease ReleaseFor(const TDiscId& Disc);

QJsonObject ReleaseJson(const TMadeUpRelease& Release, const TDiscId& Disc);
QByteArray DiscIdReply(const std::vector<TMadeUpRelease>& Releases, const TDiscId& Disc);

// A small PNG picture, as the Cover Art Archive would send it.
QByteArray MadeUpCover();
