/*
 * Sends the address as the url field of an openUrl call, the shape the plug-in's handler checks
 * for.
 */
#include "engine/url_opening.h"

#include "engine/plugin_channels.h"

namespace velmora::engine {

void openUrlWithHost(BinaryMessenger& appSide, const std::string& url, MethodResultCallback onResult) {
  MethodChannel(appSide, kUrlLauncherChannel).invokeMethod("openUrl", {{"url", url}}, std::move(onResult));
}

}  // namespace velmora::engine
