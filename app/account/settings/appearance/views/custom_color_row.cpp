/*
 * Lays out one editable colour and translates between the picker's numbers and QColor. A pick
 * leaves the row as it is and only emits changed; the row shows the new colour once its owner
 * calls setColor(). That keeps the owner's colours the single source for what the row displays.
 */
#include "app/account/settings/appearance/views/custom_color_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/theme/color_rules.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/color_button.h"
#include "app/ui/widgets/color_hex.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/slot_label.h"

namespace velmora {
namespace {
constexpr int kColorRowLabelWidth = 170;
constexpr qreal kColorRowButtonSize = 28;
}  // namespace

CustomColorRow::CustomColorRow(StateContainer& container, const QString& label, const QString& description,
                               QColor color, QWidget* parent)
    : QWidget(parent), color_(color) {
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  auto* title = new ElidedLabel(themeFont(FontFace::body, 600, 12.5), slotColor(&ThemePreset::text));
  title->setText(label);
  auto* detail = wrappedText(description, themeFont(FontFace::body, 400, 11), slotColor(&ThemePreset::textMuted));
  texts->addWidget(title);
  texts->addWidget(detail);
  auto* textBox = new QWidget;
  // The same text width in every row puts the colour buttons of stacked rows in one column.
  textBox->setFixedWidth(kColorRowLabelWidth);
  textBox->setLayout(texts);
  texts->setContentsMargins(0, 0, 0, 0);

  button_ = new ColorButton(container, argbOf(color_), std::nullopt, kColorRowButtonSize);
  // The picker hands back a colour number; stored numbers below 1000 name palette entries.
  connect(button_, &ColorButton::selected, this, [this](std::int64_t value) { emit changed(colorForIndex(value)); });
  hex_ = new ElidedLabel(themeFont(FontFace::body, 400, 11.5), slotColor(&ThemePreset::textSecondary), true);
  hex_->setText(colorToHex(color_));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(textBox);
  layout->addWidget(button_, 0, Qt::AlignVCenter);
  layout->addSpacing(10);
  layout->addWidget(hex_, 0, Qt::AlignVCenter);
  // Takes the spare width, so that the button and the hex text stay next to the label.
  layout->addStretch(1);
}

// Updates the kept colour, the button and the hex text together, and emits no changed itself, so
// the owner can call it while handling that signal.
void CustomColorRow::setColor(const QColor& color) {
  color_ = color;
  button_->setValue(argbOf(color));
  hex_->setText(colorToHex(color));
}

QString CustomColorRow::hexText() const { return hex_->text(); }

}  // namespace velmora
