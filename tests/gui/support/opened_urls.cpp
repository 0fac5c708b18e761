/*
 * Registers the object as the QDesktopServices handler for four URL schemes and unregisters it on
 * destruction, leaving no dangling handler.
 */
#include "tests/gui/support/opened_urls.h"

#include <QDesktopServices>

namespace {
const char* const Schemes[] = {"file", "http", "https", "mailto"};
}

OpenedUrls::OpenedUrls() {
  for (const char* scheme : Schemes)
    QDesktopServices::setUrlHandler(scheme, this, "open");
}

OpenedUrls::~OpenedUrls() {
  for (const char* scheme : Schemes)
    QDesktopServices::unsetUrlHandler(scheme);
}
