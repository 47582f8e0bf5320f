/*
 * Draws a text button whose colours follow the current theme and accent at each repaint. Clicks
 * and the pressed state come from QAbstractButton. The size is worked out once, in the
 * constructor, from the label and the font.
 */
#include "app/account/settings/appearance/views/editor_button.h"

#include <QPainter>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {
namespace {
constexpr int kEditorButtonHeight = 32;
constexpr int kEditorButtonPadding = 14;
constexpr qreal kEditorButtonRadius = 8;
}  // namespace

EditorButton::EditorButton(const QString& label, bool primary, QWidget* parent)
    : QAbstractButton(parent), primary_(primary) {
  setText(label);
  setFont(themeFont(FontFace::body, 600, 12));
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  // Must follow setText() and setFont(), because sizeHint() measures with both. The size is fixed
  // from then on, so a later change of the label would not resize the button.
  setFixedSize(sizeHint());
}

QSize EditorButton::sizeHint() const {
  return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * kEditorButtonPadding, kEditorButtonHeight};
}

void EditorButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (primary_) {
    painter.setPen(Qt::NoPen);
    // The primary button reacts to pressing alone, with a darker accent; the plain one uses its
    // stronger fill for hovering too, which relies on the hover attribute for the repaint.
    painter.setBrush(isDown() ? accent.darker(115) : accent);
  } else {
    painter.setPen(QPen(palette.preset.border, 1));
    painter.setBrush(isDown() || underMouse() ? palette.preset.raisedStrong : palette.preset.raised);
  }
  painter.drawRoundedRect(box, kEditorButtonRadius, kEditorButtonRadius);
  // The text on the accent is chosen against that accent, so it suits light and dark ones.
  painter.setPen(primary_ ? contrastTextColor(accent) : palette.preset.textSecondary);
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace velmora
