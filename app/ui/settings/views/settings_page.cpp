/*
 * Builds a settings section from a fixed header and a scrolling column. The constructor lays
 * everything out once, and two things change later: the title colours are set again on each theme
 * change, and followScope() looks for a close action whenever the page gets another parent or is
 * shown. closeSlot_ records the outcome, being hidden while there is no action.
 */
#include "app/ui/settings/views/settings_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ui/settings/views/settings_close_button.h"
#include "app/ui/settings/views/settings_scope.h"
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
  // Keeps markup characters in the text from being read as rich text.
  title_->setTextFormat(Qt::PlainText);
  subtitle_ = new QLabel(subtitle);
  subtitle_->setFont(themeFont(FontFace::body, 400, 12.5));
  subtitle_->setWordWrap(true);
  subtitle_->setTextFormat(Qt::PlainText);
  titles->addWidget(title_);
  titles->addWidget(subtitle_);
  header->addLayout(titles, 1);
  for (QWidget* action : headerActions) header->addWidget(action, 0, Qt::AlignVCenter);
  // Holds the 12 px gap and the close button, hidden while there is nothing to close.
  closeSlot_ = new QWidget;
  auto* closeLayout = new QHBoxLayout(closeSlot_);
  closeLayout->setContentsMargins(12, 0, 0, 0);
  // An explicit hide, so the slot stays hidden when the page itself is shown.
  closeSlot_->hide();
  header->addWidget(closeSlot_, 0, Qt::AlignVCenter);

  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("settingsColumn"));
  // The id selector limits the rule to the column; a bare background rule would also reach the
  // widgets inside it.
  column->setStyleSheet(QStringLiteral("#settingsColumn { background: transparent; }"));
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(32, 24, 32, 32);
  columnLayout->setSpacing(24);
  for (QWidget* child : children) columnLayout->addWidget(child);
  // Takes up spare height, so a few short children stay at the top instead of spreading out.
  columnLayout->addStretch(1);

  scrollArea_ = new QScrollArea;

  // Not a Tab stop itself: Tab moves through what it holds and scrolls that into view.

  scrollArea_->setFocusPolicy(Qt::NoFocus);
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

  // The signal reports later changes, so the first colours are set here.
  applyPalette();
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this,
          &SettingsPage::applyPalette);
}

SettingsCloseButton* SettingsPage::closeButton() const {
  // An earlier button can remain in the hidden slot, so the pointer alone does not tell.
  // isHidden() is used because isVisible() would also be false while the page is not on screen.
  return closeSlot_->isHidden() ? nullptr : closeButton_;
}

bool SettingsPage::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) followScope();
  return QWidget::event(event);
}

void SettingsPage::followScope() {
  SettingsCloseAction close = settingsCloseAction(this);
  if (!close) {
    closeSlot_->hide();
    return;
  }
  // A fresh button each time means a single connection with the current action, where reconnecting
  // the old one would add a second close per click. The first time the pointer is null, which
  // delete accepts.
  delete closeButton_;
  closeButton_ = new SettingsCloseButton(closeSlot_);
  closeSlot_->layout()->addWidget(closeButton_);
  // The lambda owns its copy of the action, so it does not refer back to the scope.
  connect(closeButton_, &SettingsCloseButton::clicked, this, [close = std::move(close)] { close(); });
  closeSlot_->show();
}

void SettingsPage::applyPalette() {
  const ThemePreset& palette = paletteOf(this).preset;
  // name() gives #rrggbb, so an alpha in the palette colour does not reach the label.
  title_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.text.name()));
  subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
}

}  // namespace velmora
