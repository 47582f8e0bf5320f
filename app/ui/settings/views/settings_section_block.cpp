/*
 * Stacks a heading above a content widget and draws the badge chip that may follow the title. The
 * block is pure layout, put together once in the constructor. The chip takes its size from its
 * text and padding, then centres the text in that box when it paints.
 */
#include "app/ui/settings/views/settings_section_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/slot_label.h"

namespace velmora {

SettingsSectionBlock::SettingsSectionBlock(Header header, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  const std::optional<QColor> titleColor = header.titleColor;
  // A given title colour is fixed, while the default names a theme slot.
  auto* title = new ElidedLabel(themeFont(FontFace::body, 700, 12.5),
                                titleColor ? fixedColor(*titleColor) : slotColor(&ThemePreset::text), true);
  title->setText(header.title);
  titleRow->addWidget(title);
  if (header.badge) {
    // In order: font size, letter spacing, corner radius, horizontal and vertical padding.
    titleRow->addWidget(new BadgeChip(*header.badge, {9.5, 0.5, 4, 6, 2}), 0, Qt::AlignVCenter);
  }
  titleRow->addStretch(1);
  layout->addLayout(titleRow);
  if (header.description) {
    layout->addSpacing(2);
    layout->addWidget(wrappedText(*header.description, themeFont(FontFace::body, 400, 11.5),
                                          slotColor(&ThemePreset::textMuted)));
  }
  // Outside the condition, so the gap follows the description or, without one, the title.
  layout->addSpacing(12);
  layout->addWidget(content);
}

BadgeChip::BadgeChip(const QString& text, Look look, QWidget* parent) : QWidget(parent), text_(text), look_(look) {
  QFont chipFont = themeFont(FontFace::body, 700, look.fontSize);
  chipFont.setLetterSpacing(QFont::AbsoluteSpacing, look.letterSpacing);
  setFont(chipFont);
  // The font with its letter spacing has to be set before this, as the hint measures with it. The
  // text has no setter, so the size is taken once.
  setFixedSize(sizeHint());
}

QSize BadgeChip::sizeHint() const {
  const QFontMetrics metrics(font());
  // Text 30 px wide and 12 px high with paddings 6 and 2 gives a chip of 42 × 16.
  return {metrics.horizontalAdvance(text_) + 2 * look_.horizontalPadding,
          metrics.height() + 2 * look_.verticalPadding};
}

void BadgeChip::paintEvent(QPaintEvent*) {
  const QColor accent = resolveAccentColor(paletteOf(this));
  // A copy, so the text keeps the full accent while the fill turns translucent.
  QColor fill = accent;
  fill.setAlphaF(0.12f);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(rect(), look_.radius, look_.radius);
  painter.setPen(accent);
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace velmora
