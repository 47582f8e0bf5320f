/*
 * Draws an icon button with a fading background and runs its press callback on a left click or
 * from the keyboard. The owner supplies inputs_, while enter and leave events drive hovered_; both
 * lead to refresh, which updates name, tooltip, cursor and focus and starts the fade towards
 * targetBackground. Changes of theme or key bindings go through refresh as well. The enabled flag
 * is the button's own and not QWidget's, so events keep arriving and each handler that acts must
 * check it.
 */
#include "app/canvas/toolbar/views/toolbar_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/canvas/toolbar/toolbar_texts.h"
#include "app/core/held_call.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

ToolbarButton::ToolbarButton(StateContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent),
      container_(container),
      inputs_(std::move(inputs)),
      background_(this, kTransitionMs, easeOutCurve(), QColor(Qt::transparent), [this] { update(); }) {
  setFixedSize(kSize, kSize);
  setAttribute(Qt::WA_Hover);
  // The tooltip contains the binding's text, so it has to be rebuilt when the bindings change.
  bindingsSubscription_ = container_.listen(shortcutBindingsProvider, [this](const ShortcutBindings&) { refresh(); });
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &ToolbarButton::refresh);
  // Sets the starting colour before the first refresh, so a button created active does not fade in
  // from transparent.
  background_.jumpTo(targetBackground());
  // Tab reaches the tools and Space or Enter uses one; a click leaves the keys with the canvas.
  activateByKeys(this, [this] {
    // Checked at the key press, since the handler stays installed while the button is disabled.
    if (inputs_.enabled) callHeld(inputs_.onPress);
  });
  refresh();
}

void ToolbarButton::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  // A disabled button must not look hovered. If it is enabled again under a resting pointer, it
  // stays unhovered until the next enter event.
  if (!inputs_.enabled) hovered_ = false;
  refresh();
}

void ToolbarButton::refresh() {
  setAccessibleName(QString::fromStdString(inputs_.label));
  setToolTip(QString::fromStdString(
      toolbarTooltip(inputs_.label, inputs_.shortcutId, container_.read(shortcutBindingsProvider))));
  setCursor(inputs_.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // A disabled button leaves the tab order, and an enabled one takes focus by Tab but not by a
  // click.
  setFocusPolicy(inputs_.enabled ? Qt::TabFocus : Qt::NoFocus);
  background_.animateTo(targetBackground());
  update();
}

QColor ToolbarButton::targetBackground() const {
  const ThemePalette& palette = paletteOf(this);
  // Active wins over hover, so an active button keeps its 12 % accent halo under the pointer.
  if (inputs_.active) {
    QColor halo = resolveAccentColor(palette);
    halo.setAlphaF(0.12);
    return halo;
  }
  if (hovered_) return palette.preset.raisedStrong;
  // The hover colour without its cover, so the fade does not pass through black.
  QColor none = palette.preset.raisedStrong;
  none.setAlpha(0);
  return none;
}

void ToolbarButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(background_.value());
  painter.drawRoundedRect(QRectF(rect()), 4, 4);
  QColor ink = palette.preset.textSecondary;
  // The first match decides: an active button is drawn in the accent colour even when disabled,
  // and hover only counts for one that is enabled and inactive.
  if (inputs_.active) {
    ink = resolveAccentColor(palette);
  } else if (!inputs_.enabled) {
    ink = palette.preset.textMuted;
    ink.setAlphaF(0.4);
  } else if (hovered_) {
    ink = palette.preset.text;
  }
  drawIcon(painter, QRectF(rect()), inputs_.icon, ink, 18);
}

void ToolbarButton::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // Skipped when disabled, whereas leaveEvent clears the flag in either case so that it cannot get
  // stuck.
  if (!inputs_.enabled) return;
  hovered_ = true;
  refresh();
}

void ToolbarButton::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  refresh();
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that was pressed, even with the pointer outside it.
  // Dragging off before letting go therefore cancels the click.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (inputs_.enabled) callHeld(inputs_.onPress);
}

}  // namespace velmora
