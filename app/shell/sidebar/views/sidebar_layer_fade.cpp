/*
 * Wraps a child in a fixed box and fades it through an opacity effect. setLayerVisible() records
 * the wanted state first, then settles pointer and focus handling, and starts the animation last.
 * The finished handler reads that state to decide whether the child is hidden.
 */
#include "app/shell/sidebar/views/sidebar_layer_fade.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace velmora {

SidebarLayerFade::SidebarLayerFade(QWidget* child, QSize size, bool visible, QWidget* parent)
    : QWidget(parent),
      child_(child),
      effect_(new QGraphicsOpacityEffect(this)),
      fade_(new QVariantAnimation(this)),
      visible_(visible) {
  setFixedSize(size);
  child_->setParent(this);
  child_->setGeometry(rect());
  child_->setGraphicsEffect(effect_);
  fade_->setDuration(kFadeMs);
  fade_->setEasingCurve(QEasingCurve::Linear);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { applyOpacity(value.toReal()); });
  connect(fade_, &QVariantAnimation::finished, this, [this] {
    // Tested at the end of the fade, because the child must stay if the layer now counts as
    // visible.
    if (!visible_) child_->hide();
  });
  setAttribute(Qt::WA_TransparentForMouseEvents, !visible_);
  applyOpacity(visible_ ? 1.0 : 0.0);
  // setParent() hides a widget, so the child's visibility has to be set after it.
  child_->setVisible(visible_);
}

void SidebarLayerFade::applyOpacity(qreal opacity) {
  effect_->setOpacity(opacity);
  // Fully shown, the child paints straight onto the box instead of through the effect's buffer.
  effect_->setEnabled(opacity < 1.0);
}

void SidebarLayerFade::setLayerVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  setAttribute(Qt::WA_TransparentForMouseEvents, !visible_);
  if (visible_) {
    // The child must be showing before the fade, or its rising opacity would not be seen.
    child_->show();
  } else if (QWidget* focused = QApplication::focusWidget(); focused && child_->isAncestorOf(focused)) {
    // Typing must not reach a layer that is going away: the keys go back to the view around it.
    QWidget* holder = parentWidget();
    while (holder && holder->focusPolicy() == Qt::NoFocus) holder = holder->parentWidget();
    // The search starts at the parent and skips widgets that take no focus; if none is left, the
    // focus is simply cleared.
    if (holder) {
      holder->setFocus(Qt::OtherFocusReason);
    } else {
      focused->clearFocus();
    }
  }
  fade_->stop();
  // A reversed fade starts from the opacity reached: turned back at 0.4, it runs from 0.4 to 1
  // without a jump.
  fade_->setStartValue(effect_->opacity());
  fade_->setEndValue(visible_ ? 1.0 : 0.0);
  fade_->start();
}

void SidebarLayerFade::setLayerSize(QSize size) { setFixedSize(size); }

void SidebarLayerFade::resizeEvent(QResizeEvent*) { child_->setGeometry(rect()); }

}  // namespace velmora
