/*
 * Names the native plug-ins and registers them, each with the registrar the engine gives out under
 * its name. The list and the calls keep the same order, so a change to one belongs in the other.
 */
#include "engine/plugins/native_plugins.h"

#include "engine/engine.h"

namespace velmora::engine {

const std::vector<std::string>& nativePluginNames() {
  static const std::vector<std::string> names{kFileDropPluginName, kClipboardPluginName,
                                              kUrlLauncherPluginName};
  return names;
}

void registerNativePlugins(Engine& engine) {
  registerFileDropPlugin(engine.registrarForPlugin(kFileDropPluginName));
  registerClipboardPlugin(engine.registrarForPlugin(kClipboardPluginName));
  registerUrlLauncherPlugin(engine.registrarForPlugin(kUrlLauncherPluginName));
}

}  // namespace velmora::engine
