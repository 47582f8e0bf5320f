#pragma once

#include <string>
#include <vector>

#include "engine/plugin_channels.h"

namespace velmora::engine {

class Engine;
class PluginRegistrar;

// Registration entry points, one per plug-in.
void registerFileDropPlugin(PluginRegistrar& registrar);
void registerClipboardPlugin(PluginRegistrar& registrar);
void registerUrlLauncherPlugin(PluginRegistrar& registrar);

// The plug-in names, in the order in which a runner registers them.
const std::vector<std::string>& nativePluginNames();

// Registers the three plug-ins in the order file drop, clipboard, URL opening.
void registerNativePlugins(Engine& engine);

}  // namespace velmora::engine
