// Where the titles and cover art come from, and how Velora names itself there.
#pragma once

#include <QByteArray>
#include <QUrl>

// The MusicBrainz web service and the Cover Art Archive: the build's values, or
// VELORA_MUSICBRAINZ_URL and VELORA_COVERART_URL from the environment. Only HTTPS is taken,
// and plain HTTP to the loopback address (a local stand-in); any other address gives an
// empty URL, and nothing is asked.
QUrl MusicBrainzAddress();
QUrl CoverArtAddress();
// The rule for those addresses and every address a redirect leads to: HTTPS, or plain HTTP to
// the loopback address.
bool IsServiceUrl(const QUrl& Url);

// "Velora/<version> ( <home page> )", as the service asks a client to name itself.
QByteArray LookupUserAgent();
