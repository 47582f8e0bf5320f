/*
 * Draws the small shared pieces of the detail: a themed icon, a colour fade and a clickable
 * control. Colours are passed as functions of the palette and resolved while painting, so a
 * repaint is enough to follow a theme change. The fade runs in a loop with its owner: each
 * animation step repaints the owner, whose paint code calls follow() and then color().
 */
#include "app/boards/detail/views/detail_look.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

ColorRole accentColor() {
  return [](const ThemePalette& palette) { return resolveAccentColor(palette); };
}

QFont bodyFont(qreal pixelSize, int weight) { return themeFont(FontFace::body, weight, pixelSize); }

GlyphView::GlyphView(icons::Icon icon, qreal pixelSize, ColorRole color, QWidget* parent)
    : QWidget(parent), icon_(icon), pixelSize_(pixelSize), color_(std::move(color)) {
  // Rounded up so a fractional size is not cut: 13.5 gives a side of 14.
  const int side = static_cast<int>(std::ceil(pixelSize));
  setFixedSize(side, side);
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, qOverload<>(&QWidget::update));
}

void GlyphView::setColorRole(ColorRole color) {
  color_ = std::move(color);
  update();
}

void GlyphView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  drawIcon(painter, rect(), icon_, color_(paletteOf(this)), pixelSize_);
}

ColorFade::ColorFade(QWidget* owner) : QObject(owner) {
  animation_.setDuration(150);
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  animation_.setEasingCurve(QEasingCurve::Linear);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this, owner](const QVariant& value) {
    progress_ = value.toReal();
    owner->update();
  });
}

void ColorFade::follow(const std::vector<QColor>& targets) {
  // Paint code calls this on every frame, so unchanged targets must return here, or each repaint
  // would restart the fade.
  if (targets == to_) return;
  if (to_.size() != targets.size()) {
    // The first colours are shown at once.
    from_ = to_ = targets;
    progress_ = 1;
    return;
  }
  // Read before from_ and to_ change, so a fade redirected midway goes on from the colour on
  // screen: a channel that has reached 0.4 starts from 0.4.
  std::vector<QColor> shown;
  for (std::size_t i = 0; i < to_.size(); ++i) shown.push_back(color(i));
  from_ = std::move(shown);
  to_ = targets;
  progress_ = 0;
  animation_.stop();
  animation_.start();
}

QColor ColorFade::color(std::size_t index) const {
  // at() throws for an index outside the last targets, so follow() has to come first.
  const QColor& a = from_.at(index);
  const QColor& b = to_.at(index);
  const auto mix = [this](float x, float y) { return x + (y - x) * static_cast<float>(progress_); };
  return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                          mix(a.alphaF(), b.alphaF()));
}

HoverControl::HoverControl(QWidget* parent) : HoverAwareWidget(parent) {
  activateByKeys(this, [this] { emit clicked(); });
  setFocusPolicy(Qt::TabFocus);
}

void HoverControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace velmora
