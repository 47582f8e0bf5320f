/*
 * Stacks a small caption over a control it is handed and keeps the caption in the theme's muted
 * text colour.
 */
#include "app/canvas/panels/views/property_row.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

InspectorRow::InspectorRow(const QString& caption, QWidget* control, QWidget* parent)
    : QWidget(parent), caption_(new QLabel(caption)), control_(control) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  caption_->setFont(themeFont(FontFace::body, 400, 9));
  // Adding them to the layout makes both widgets children of this row, which deletes them with
  // itself.
  column->addWidget(caption_, 0, Qt::AlignLeft);
  column->addWidget(control_, 0, Qt::AlignLeft);
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &InspectorRow::refreshColors);
  refreshColors();
}

QString InspectorRow::caption() const { return caption_->text(); }

void InspectorRow::refreshColors() {
  // Starting from the label's own palette leaves its other colour roles alone.
  QPalette colors = caption_->palette();
  colors.setColor(QPalette::WindowText, paletteOf(this).preset.textMuted);
  caption_->setPalette(colors);
}

}  // namespace velmora
