/*
 * Works out the base addresses of the two services and the name sent to them. ServiceAddress
 * prefers a non-empty environment variable to the built value and puts either through
 * IsServiceUrl; a refused override gives an empty URL, not the built one.
 */
#include "metadata/service_address.h"

#include <QHostAddress>

namespace {

QUrl ServiceAddress(const char* variable, const char* built) {
  const QString override = qEnvironmentVariable(variable);
  QUrl address(override.isEmpty() ? QString(built) : override);
  if (!IsServiceUrl(address)) return {};
  // The resources are named relative to the base: it must end in '/'.
  if (!address.path().endsWith('/')) address.setPath(address.path() + '/');
  return address;
}

}  // namespace

bool IsServiceUrl(const QUrl& Url) {
  const bool secure = Url.scheme() == "https";
  // QHostAddress parses numeric addresses only, so the name "localhost" is compared as text.
  const bool local = Url.scheme() == "http" &&
                     (Url.host() == "localhost" || QHostAddress(Url.host()).isLoopback());
  return Url.isValid() && !Url.host().isEmpty() && (secure || local);
}

QUrl MusicBrainzAddress() {
  return ServiceAddress("VELORA_MUSICBRAINZ_URL", VELORA_MUSICBRAINZ_URL);
}

QUrl CoverArtAddress() {
  return ServiceAddress("VELORA_COVERART_URL", VELORA_COVERART_URL);
}

QByteArray LookupUserAgent() {
  return QByteArray("Velora/") + VELORA_PROJECT_VERSION + " ( " + VELORA_HOME_PAGE + " )";
}
