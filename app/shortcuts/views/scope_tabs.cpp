/*
 * Lays out one tab per scope and passes a click on a tab to the owner's callback. A click does not
 * select anything by itself: the owner answers with setState(), which sets every tab anew and
 * starts the fades of their fills.
 */
#include "app/shortcuts/views/scope_tabs.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/shortcuts/views/color_transition.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

ScopeTabs::ScopeTabs(std::function<void(ShortcutScope)> onTap, QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(0);
  for (ShortcutScope scope : kShortcutScopes) {
    // Each tab gets its own copy of the callback and belongs to this widget.
    auto* tab = new ScopeTab(scope, onTap, this);
    tabs_.push_back(tab);
    layout->addWidget(tab);
  }
  setFixedHeight(36);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ScopeTabs::setState(ShortcutScope selected, bool searching) {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    tabs_[i]->setSelected(!searching && kShortcutScopes[i] == selected);
  }
}

ScopeTab* ScopeTabs::tab(ShortcutScope scope) const {
  // Works only while kShortcutScopes lists the scopes in the order of their enum values, starting
  // at 0.
  return tabs_[static_cast<std::size_t>(scope)];
}

void ScopeTabs::paintEvent(QPaintEvent*) {
  const ThemePreset& palette = paletteOf(this).preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.border, 1));
  painter.setBrush(palette.field);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

ScopeTab::ScopeTab(ShortcutScope scope, std::function<void(ShortcutScope)> onTap, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      onTap_(std::move(onTap)),
      fill_(std::make_unique<ColorTransition>([this] { update(); })) {
  setCursor(Qt::PointingHandCursor);
  // The accessible name is also the text that sizeHint() measures and paintEvent() draws, so
  // changing it changes the tab's look.
  setAccessibleName(QString::fromUtf8(scopeLabel(scope).data(), scopeLabel(scope).size()));
  setFont(themeFont(FontFace::body, 400, 12));
}

ScopeTab::~ScopeTab() = default;

void ScopeTab::setSelected(bool selected) {
  selected_ = selected;
  fill_->setTarget(selected ? paletteOf(this).preset.raisedStrong : QColor(Qt::transparent));
  update();
}

QSize ScopeTab::sizeHint() const {
  // Measured in bold even when not selected, so that selecting a tab does not change its width and
  // push its neighbours.
  QFont bold = font();
  bold.setWeight(QFont::Bold);
  const double width = QFontMetricsF(bold).horizontalAdvance(accessibleName());
  // Leaves 12 on each side of the text. The height of 30 and the box's margins of 3 above and
  // below fill its fixed 36.
  return {static_cast<int>(std::ceil(width)) + 24, 30};
}

void ScopeTab::paintEvent(QPaintEvent*) {
  const ThemePreset& palette = paletteOf(this).preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(selected_ ? QPen(palette.borderStrong, 1) : Qt::NoPen);
  painter.setBrush(fill_->current());
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  QFont text = font();
  text.setWeight(selected_ ? QFont::Bold : QFont::Normal);
  painter.setFont(text);
  painter.setPen(selected_ ? palette.text : palette.textSecondary);
  painter.drawText(rect(), Qt::AlignCenter, accessibleName());
}

void ScopeTab::mouseReleaseEvent(QMouseEvent* event) {
  // Pressing on a tab and letting go outside it does not count as a tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    onTap_(scope_);
  }
}

}  // namespace velmora
