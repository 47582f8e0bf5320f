#pragma once

#include <QObject>
#include <QVariantAnimation>
#include <optional>

#include "app/core/state_container.h"
#include "app/theme/theme_palette.h"

namespace velmora {

// Applies the container's theme to the application and moves every colour to the next theme
// linearly over 200 ms whenever the theme changes, instead of jumping.
class ThemeTransition : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDurationMs = 200;

  explicit ThemeTransition(StateContainer& container, QObject* parent = nullptr);

  bool isRunning() const { return animation_.state() == QAbstractAnimation::Running; }

 private:
  void moveTo(const ThemePalette& target);
  void step(double progress);

  QVariantAnimation animation_;
  ThemePalette from_;
  ThemePalette to_;
  Subscription subscription_;
};

// The palette a fraction t (0 to 1) of the way from `from` to `to`; the flags, names and the
// id are those of `to`.
ThemePalette blendPalettes(const ThemePalette& from, const ThemePalette& to, double t);

}  // namespace velmora
