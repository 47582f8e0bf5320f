/*
 * Hands web and mail links to one replaceable opener, by default the desktop's, and refuses other
 * schemes.
 */
#include "app/shell/widgets/external_link.h"

#include <QDesktopServices>

namespace velmora {

namespace {

UrlOpener& opener() {
  static UrlOpener current = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return current;
}

}  // namespace

void setUrlOpener(UrlOpener replacement) { opener() = std::move(replacement); }

bool openExternalLink(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  // A web link needs a host and a mail link an address, so a bare "mailto:" returns false without
  // reaching the opener.
  const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
  const bool mail = scheme == QLatin1String("mailto") && !url.path().isEmpty();
  if (!web && !mail) return false;
  opener()(url);
  return true;
}

}  // namespace velmora
