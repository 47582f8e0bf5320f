#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace velmora {

// Hands a URL to the system to open in its browser or mail program: through the engine's
// URL-opening plug-in when the engine runs the application, else (tools, tests without an
// engine) through the system's desktop services. The plug-in's answer is not awaited.
using UrlOpener = std::function<void(const QUrl& url)>;
// Replaces the way of opening; an empty opener restores the default.
void setUrlOpener(UrlOpener opener);

// Opens a web page or mail address. Only http, https and mailto addresses are handed on: the
// addresses come from the service and from other members' data, and any other scheme (file:,
// custom protocol handlers) would open local programs. False when the text is not such an address.
bool openExternalLink(const QString& url);

}  // namespace velmora
