/*
 * Lays out a settings section as a header that stays put above a column that scrolls. The
 * constructor builds the whole tree, and the widgets handed in become its descendants, so Qt
 * deletes them along with the page. Text colours are kept apart from the layout: applyPalette sets
 * them once at the end of construction and again whenever the theme reports a change.
 */
#include "app/account/settings/views/settings_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

SettingsPage::SettingsPage(const QString& title, const QString& subtitle,
                           const QList<QWidget*>& headerActions, const QList<QWidget*>& children,
                           QWidget* parent)
    : QWidget(parent) {
  auto* header = new QHBoxLayout;
  header->setContentsMargins(32, 28, 32, 0);
  header->setSpacing(0);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  title_ = new QLabel(title);
  title_->setFont(themeFont(FontFace::heading, 700, 20));
  title_->setTextFormat(Qt::PlainText);
  subtitle_ = new QLabel(subtitle);
  subtitle_->setFont(themeFont(FontFace::body, 400, 12.5));
  subtitle_->setWordWrap(true);
  subtitle_->setTextFormat(Qt::PlainText);
  titles->addWidget(title_);
  titles->addWidget(subtitle_);
  header->addLayout(titles, 1);
  for (QWidget* action : headerActions) header->addWidget(action, 0, Qt::AlignVCenter);

  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("settingsColumn"));
  // The selector limits the style to the column itself; a bare rule would cascade into the
  // children's backgrounds.
  column->setStyleSheet(QStringLiteral("#settingsColumn { background: transparent; }"));
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(32, 24, 32, 32);
  columnLayout->setSpacing(24);
  for (QWidget* child : children) columnLayout->addWidget(child);
  // Takes up the spare height, so a short section stays at the top instead of spreading out.
  columnLayout->addStretch(1);

  scrollArea_ = new QScrollArea;
  scrollArea_->setWidget(column);
  scrollArea_->setWidgetResizable(true);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea_->viewport()->setAutoFillBackground(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(header);
  layout->addWidget(scrollArea_, 1);

  // Both labels must exist by now. The first call is made by hand because the signal reports later
  // changes only.
  applyPalette();
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this,
          &SettingsPage::applyPalette);
}

void SettingsPage::applyPalette() {
  const ThemePreset& palette = paletteOf(this).preset;
  title_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.text.name()));
  subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
}

}  // namespace velmora
