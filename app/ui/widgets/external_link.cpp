/*
 * Checks that a text is a web or mail address, then passes it to a replaceable opener shared by
 * the whole process.
 */
#include "app/ui/widgets/external_link.h"

#include "engine/app_engine.h"
#include "engine/method_channel.h"
#include "engine/plugins/native_plugins.h"

#include <QDesktopServices>

namespace velmora {

namespace {

void openThroughSystem(const QUrl& url) {
  // The engine is looked up at each call, so the route follows whether one is running at that
  // moment.
  if (engine::AppEngine* host = engine::appEngine()) {
    engine::MethodChannel channel(host->messenger(), engine::kUrlLauncherChannel);
    channel.invokeMethod("openUrl", {{"url", url.toString(QUrl::FullyEncoded).toStdString()}});
    return;
  }
  QDesktopServices::openUrl(url);
}

UrlOpener& opener() {
  static UrlOpener current = openThroughSystem;
  return current;
}

}  // namespace

void setUrlOpener(UrlOpener replacement) { opener() = replacement ? std::move(replacement) : openThroughSystem; }

bool openExternalLink(const QString& text) {
  const QUrl url(text);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  // A web address needs a host and a mail address a recipient path, so "https:" and "mailto:"
  // alone are refused.
  const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
  const bool mail = scheme == QLatin1String("mailto") && !url.path().isEmpty();
  if (!web && !mail) return false;
  opener()(url);
  // True means the address was handed on, not that a program opened it.
  return true;
}

}  // namespace velmora
