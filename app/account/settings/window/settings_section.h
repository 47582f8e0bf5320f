#pragma once

#include <string_view>

namespace velmora {

// The sections of the settings window. No control selects `space`, which shows the
// appearance page.
enum class SettingsSection { profile, appearance, shortcuts, space };

// The section's name as written above ("appearance").
std::string_view settingsSectionName(SettingsSection section);

}  // namespace velmora
