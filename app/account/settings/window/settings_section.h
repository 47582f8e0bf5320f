#pragma once

#include <string_view>

namespace velmora {

// The sections of the settings window. No control selects `space`, which shows the
// appearance page.
enum class SettingsSection { profile, appearance, shortcuts, space };

}  // namespace velmora
