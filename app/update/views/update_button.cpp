/*
 * Sets up a push button's font, colours and padding once from its size, its primary flag and the
 * palette at that moment, and ties the click to the given action. A later palette does not reach
 * an existing button, so its owner has to build a new one.
 */
#include "app/update/views/update_button.h"

#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

UpdateButton::UpdateButton(const QString& label, Size size, bool primary, std::function<void()> action,
                           QWidget* parent)
    : QPushButton(label, parent), primary_(primary) {
  const ThemePalette& palette = paletteOf(this);
  const bool screen = size == Size::screen;
  setFont(themeFont(FontFace::body, 600, screen ? 12.5 : 12));
  setCursor(Qt::PointingHandCursor);
  const QColor accent = resolveAccentColor(palette);
  const QString padding = screen ? QStringLiteral("10px 14px") : QStringLiteral("7px 11px");
  // The primary style uses the accent for the border too, so both kinds keep a one-pixel border
  // and the same outer size.
  const QString style =
      primary ? QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %1; border-radius: 8px; padding: %3; }")
                    .arg(accent.name(), contrastTextColor(accent).name(), padding)
              : QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: %4; }")
                    .arg(palette.preset.surface.name(), palette.preset.textMuted.name(), palette.preset.border.name(), padding);
  setStyleSheet(style);
  connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
    // Calling an empty std::function would throw, so without an action a click does nothing.
    if (action) action();
  });
}

}  // namespace velmora
