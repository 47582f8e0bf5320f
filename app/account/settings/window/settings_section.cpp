#include "app/account/settings/window/settings_section.h"

namespace velmora {

std::string_view settingsSectionName(SettingsSection section) {
  switch (section) {
    case SettingsSection::profile: return "profile";
    case SettingsSection::appearance: return "appearance";
    case SettingsSection::shortcuts: return "shortcuts";
    case SettingsSection::space: return "space";
  }
  return "appearance";
}

}  // namespace velmora
