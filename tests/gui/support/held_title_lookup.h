// The MusicBrainz service stood in for on the loopback, holding its answer for the disc in the
// drive until the test releases it: while one lives, the title lookup asks it, with a cache of
// its own, so a test can act while the lookup is under way.
#pragma once

#include <functional>

#include "tests/support/http_stand_in.h"
#include "tests/support/temp_dir.h"

struct THeldTitleLookup {
  // With lookups on, the lookup made anew and the disc loaded again by LoadDisc: returns once
  // the disc's request waits at the stand-in.
  void Ask(const std::function<void()>& LoadDisc);

  TempDir cache;
  ScopedEnv cacheHome{"XDG_CACHE_HOME", cache.path()};
  THttpStandIn server;
  ScopedEnv musicBrainz{"VELORA_MUSICBRAINZ_URL", server.Url().toString().toStdString()};
  ScopedEnv coverArt{"VELORA_COVERART_URL", server.Url().toString().toStdString()};
};
