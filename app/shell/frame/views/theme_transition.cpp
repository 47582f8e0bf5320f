/*
 * Colours fade from one palette to the next by a 0-to-1 animation that applies a blended palette
 * to the application on each tick. A theme change in the container reaches moveTo, which fixes
 * both ends and restarts the animation; its ticks and its end both lead to step. The palette the
 * application holds is the start of the next move.
 */
#include "app/shell/frame/views/theme_transition.h"

#include <QEasingCurve>
#include <array>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"

namespace velmora {

ThemePalette blendPalettes(const ThemePalette& from, const ThemePalette& to, double t) {
  ThemePalette blended = to;
  ThemePreset& preset = blended.preset;
  // A colour of ThemePreset left out here jumps to the new theme at the first tick, since blended
  // starts as a copy of to.
  const std::array<QColor ThemePreset::*, 17> colorSlots{
      &ThemePreset::page,   &ThemePreset::panel,         &ThemePreset::card,          &ThemePreset::surface,
      &ThemePreset::raised, &ThemePreset::field,         &ThemePreset::raisedStrong,  &ThemePreset::highlight,
      &ThemePreset::mid,    &ThemePreset::subtle,        &ThemePreset::text,          &ThemePreset::textSecondary,
      &ThemePreset::textMuted, &ThemePreset::border,     &ThemePreset::borderStrong,  &ThemePreset::grid,
      &ThemePreset::focus};
  for (QColor ThemePreset::*slot : colorSlots) preset.*slot = lerpColor(from.preset.*slot, to.preset.*slot, t);
  blended.accent = lerpColor(from.accent, to.accent, t);
  return blended;
}

ThemeTransition::ThemeTransition(StateContainer& container, QObject* parent) : QObject(parent) {
  animation_.setDuration(kDurationMs);
  animation_.setEasingCurve(QEasingCurve::Linear);
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  connect(&animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { step(value.toDouble()); });
  connect(&animation_, &QVariantAnimation::finished, this, [this] { step(1.0); });

  // The first theme is there at once: nothing was shown before it.
  to_ = container.read(themeDataProvider).palette;
  applyThemeData(container.read(themeDataProvider));
  subscription_ = container.listen(themeDataProvider, [this](const ThemeData& theme) { moveTo(theme.palette); });
}

void ThemeTransition::moveTo(const ThemePalette& target) {
  // A change during a transition starts from the colours shown at that moment.
  from_ = paletteOf();
  to_ = target;
  // start() does nothing on a running animation, so it has to be stopped to begin again at 0.
  animation_.stop();
  animation_.start();
}

void ThemeTransition::step(double progress) {
  // After 50 ms progress is 0.25 and a quarter of the way is shown; at 1 the target itself is
  // applied, so no rounding of the blend remains.
  applyTheme(progress >= 1.0 ? to_ : blendPalettes(from_, to_, progress));
}

}  // namespace velmora
