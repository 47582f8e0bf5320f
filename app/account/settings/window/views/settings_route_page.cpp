/*
 * Places the settings view, in its window box, on a full page with fixed insets. The page paints
 * its background and the box's shadow; the box then paints itself on top as a child widget.
 */
#include "app/account/settings/window/views/settings_route_page.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/account/settings/window/views/settings_view.h"
#include "app/account/settings/window/views/settings_window_box.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"

namespace velmora {

SettingsRoutePage::SettingsRoutePage(StateContainer& container, QWidget* parent) : QWidget(parent) {
  // The empty close action means that signing out here closes nothing.
  view_ = new SettingsView(container, SettingsSection::appearance, {});
  box_ = new SettingsWindowBox(view_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kLeftInset, kInset, kInset, kInset);
  layout->addWidget(box_);
}

void SettingsRoutePage::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.fillRect(rect(), palette.preset.page);
  painter.setRenderHint(QPainter::Antialiasing);
  // Painted by the page because the shadow lies outside the box's rectangle, where the box itself
  // cannot draw.
  paintBoxShadows(painter, QRectF(box_->geometry()), SettingsWindowBox::kRadius, panelShadows(palette));
}

}  // namespace velmora
