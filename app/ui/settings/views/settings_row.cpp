/*
 * Lays out one setting as two wrapped texts beside a control, without any painting of its own.
 */
#include "app/ui/settings/views/settings_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/slot_label.h"

namespace velmora {

SettingsRow::SettingsRow(const QString& title, const QString& description, QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addWidget(wrappedText(title, themeFont(FontFace::body, 700, 12.5), slotColor(&ThemePreset::text)));
  texts->addWidget(wrappedText(description, themeFont(FontFace::body, 400, 11.5),
                                       slotColor(&ThemePreset::textMuted)));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);
  // The stretch gives the texts the spare width: a 400 px row with a 60 px control leaves them 400
  // - 60 - 16 = 324 px.
  layout->addLayout(texts, 1);
  layout->addWidget(trailing, 0, Qt::AlignVCenter);
}

}  // namespace velmora
