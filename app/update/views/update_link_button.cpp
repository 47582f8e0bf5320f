/*
 * Styles two flat buttons, a text link and an icon-only cross, from the palette at the time they
 * are built. Both hand their action to runOnClick, which ties it to the click for as long as the
 * button lives.
 */
#include "app/update/views/update_link_button.h"

#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {

// The connection owns the action, and the button is both sender and context, so the action goes
// when the button does. An empty action is skipped, as calling it would throw.
void runOnClick(QPushButton* button, std::function<void()> action) {
  QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
    if (action) action();
  });
}

}  // namespace

UpdateLinkButton::UpdateLinkButton(const QString& label, bool primary, std::function<void()> action, QWidget* parent)
    : QPushButton(label, parent), primary_(primary) {
  const ThemePalette& palette = paletteOf(this);
  setFont(themeFont(FontFace::body, primary ? 600 : 500, 12.5));
  setCursor(Qt::PointingHandCursor);
  setFlat(true);
  const QColor color = primary ? resolveAccentColor(palette) : palette.preset.textMuted;
  setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 2px 4px; color: %1; }")
                    .arg(color.name()));
  runOnClick(this, std::move(action));
}

DismissUpdateButton::DismissUpdateButton(std::function<void()> action, QWidget* parent) : QPushButton(parent) {
  const ThemePalette& palette = paletteOf(this);
  setToolTip(QStringLiteral("Not now"));
  // The button has no text, so this name is what a screen reader can announce.
  setAccessibleName(QStringLiteral("Not now"));
  setCursor(Qt::PointingHandCursor);
  setFlat(true);
  setFixedSize(22, 22);
  setIcon(makeIcon(icons::close, palette.preset.textMuted, 14));
  // A 14-pixel icon in the 22-pixel square leaves 4 pixels on each side.
  setIconSize(QSize(14, 14));
  setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 6px; }"
                               "QPushButton:hover { background: %1; }")
                    .arg(palette.preset.raised.name()));
  runOnClick(this, std::move(action));
}

}  // namespace velmora
