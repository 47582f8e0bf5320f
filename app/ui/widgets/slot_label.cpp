/*
 * Shows text in a colour computed from the theme palette, and computes it again whenever the theme
 * reports a change or the colour role is replaced.
 */
#include "app/ui/widgets/slot_label.h"

#include "app/ui/theme/application_theme.h"

namespace velmora {

SlotLabel::SlotLabel(const QString& text, QFont font, PaletteColor color, QWidget* parent)
    : QLabel(text, parent), color_(std::move(color)) {
  setFont(font);
  // Text that looks like markup is shown literally instead of being rendered as rich text.
  setTextFormat(Qt::PlainText);
  applyColor();
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &SlotLabel::applyColor);
}

void SlotLabel::setColorRole(PaletteColor color) {
  color_ = std::move(color);
  applyColor();
}

QColor SlotLabel::color() const { return color_(paletteOf(this)); }

void SlotLabel::applyColor() {
  // Works on a copy of the label's palette, so the other roles keep their colours.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, color());
  setPalette(palette);
}

SlotLabel* wrappedText(const QString& text, QFont font, PaletteColor color) {
  // Created without a parent: the caller has to put it into a layout or delete it.
  auto* label = new SlotLabel(text, std::move(font), std::move(color));
  label->setWordWrap(true);
  return label;
}

}  // namespace velmora
