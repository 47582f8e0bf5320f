/*
 * Makes changed settings from a full copy, leaving the original untouched; an empty themeId or
 * customColors change cannot express clearing the field.
 */
#include "app/data/records/app_settings.h"

namespace velmora {

AppSettings AppSettings::copyWith(Changes changes) const {
  Fields f = fields_;
  replaceIfGiven(f.isDark, changes.isDark);
  replaceIfGiven(f.accentColor, changes.accentColor);
  replaceIfGiven(f.shortcutOverrides, changes.shortcutOverrides);
  replaceIfGiven(f.themeId, changes.themeId);
  replaceIfGiven(f.customColors, changes.customColors);
  return AppSettings(std::move(f));
}

}  // namespace velmora
