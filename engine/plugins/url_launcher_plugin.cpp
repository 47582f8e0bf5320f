/*
 * Opens links for the application through a channel with the single method openUrl. The handler
 * checks the arguments, passes the text through openableUrl and hands only an accepted address to
 * the opener function. That function is a parameter, so the channel logic works without a desktop;
 * the short overload supplies QDesktopServices.
 */
#include "engine/plugins/url_launcher_plugin.h"

#include <QDesktopServices>

#include "engine/engine.h"
#include "engine/method_channel.h"
#include "engine/plugins/native_plugins.h"

namespace velmora::engine {

std::optional<QUrl> openableUrl(const std::string& text) {
  const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme();  // QUrl keeps schemes lower-cased
  if (scheme == "http" || scheme == "https") {
    // "https:page" has a scheme but no host and is refused here.
    if (url.host().isEmpty()) return std::nullopt;
    return url;
  }
  if (scheme == "mailto" && !url.path().isEmpty()) return url;
  return std::nullopt;
}

void registerUrlLauncherPlugin(PluginRegistrar& registrar, std::function<bool(const QUrl&)> openUrl) {
  MethodChannel(registrar.messenger(), kUrlLauncherChannel)
      .setMethodCallHandler([openUrl = std::move(openUrl)](const MethodCall& call, const MethodReply& reply) {
        if (call.method != "openUrl") return reply.notImplemented();
        const auto& arguments = call.arguments;
        if (!arguments.is_object() || !arguments.contains("url") || !arguments["url"].is_string()) {
          return reply.error("bad_arguments", "openUrl needs a url text.");
        }
        const std::string text = arguments["url"].get<std::string>();
        const auto url = openableUrl(text);
        if (!url) {
          // This answer also covers text that is no valid address and web addresses without a
          // host, not just other schemes.
          return reply.error("unsupported_scheme",
                             "Only http, https and mailto addresses are opened: " + text);
        }
        // A system that declines the address gives a success holding false; errors are kept for
        // calls refused before the opener runs.
        reply.success(openUrl(*url));
      });
}

void registerUrlLauncherPlugin(PluginRegistrar& registrar) {
  registerUrlLauncherPlugin(registrar, [](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

}  // namespace velmora::engine
