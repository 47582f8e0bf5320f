#pragma once

#include <QUrl>
#include <functional>
#include <optional>
#include <string>

namespace velmora::engine {

class PluginRegistrar;

// The address of a link that may go to the system: only http and https addresses with a host,
// and mailto addresses. Links come from other members' text, so a "file:" address or a scheme
// that starts some other program is never opened.
std::optional<QUrl> openableUrl(const std::string& text);

// The URL-opening plug-in with the function that hands an address to the system (the default
// browser or mail program); it answers whether the system took it.
void registerUrlLauncherPlugin(PluginRegistrar& registrar, std::function<bool(const QUrl&)> openUrl);

}  // namespace velmora::engine
