/*
 * Queues a held answer under the drive's own disc ID, then restarts the lookup and reloads the
 * disc.
 */
#include "tests/gui/support/held_title_lookup.h"

#include <gtest/gtest.h>

#include <optional>

#include "audio/stream_state.h"
#include "cdrom/disc_id.h"
#include "cdrom/drive_list.h"
#include "player/disc_titles.h"
#include "settings/settings.h"
#include "tests/support/musicbrainz_json.h"
#include "tests/support/wait_until.h"

void THeldTitleLookup::Ask(const std::function<void()>& LoadDisc) {
  TTocData toc;
  ASSERT_TRUE(CdRom->ReadTOC(false, 0, toc));
  const std::optional<TDiscId> id = DiscIdOf(toc);
  ASSERT_TRUE(id);
  // Set before the disc loads, so the request cannot arrive ahead of its reply.
  server.Reply("/ws/2/discid/" + QByteArray::fromStdString(id->Id),
               {200, DiscIdReply({ReleaseFor(*id)}, *id), {}, THttpReply::TMode::kHeld});
  LookUpTitles = true;
  EndTitleLookup();
  StartTitleLookup();
  PlayState = psNoDisc;
  LoadDisc();
  ASSERT_TRUE(HandleMessagesUntil([&] { return !server.Requests().empty(); }, "the request"));
  // The request has arrived but its answer is held, so the lookup must still be pending.
  ASSERT_TRUE(TitleLookupPending());
}
