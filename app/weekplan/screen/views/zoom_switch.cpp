/*
 * Paints the three segments and a box whose place is a number from 0 to 2, and turns clicks and
 * arrow keys into level requests. The switch keeps the level it was built with: input only calls
 * onChanged_, and the box moves when glideFrom() tells a new switch where the old one's box stood.
 * Painting, hit tests and the box all take their geometry from segmentRect(), so they agree.
 */
#include "app/weekplan/screen/views/zoom_switch.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {
constexpr int kSwitchInset = 3;
constexpr int kSegmentPadX = 12;
constexpr int kSegmentPadY = 5;
const std::array<const char*, 3> kSegmentLabels = {"week", "month", "year"};

QFont segmentFont(bool selected) { return themeFont(FontFace::body, selected ? 600 : 400, 12); }
// Measured in the heavier font for every segment, so the widths stay put when the selection
// changes the weight of a label.
int segmentWidth(int index) {
  return QFontMetrics(segmentFont(true)).horizontalAdvance(kSegmentLabels[static_cast<std::size_t>(index)]) +
         2 * kSegmentPadX;
}
}  // namespace

ZoomSwitch::ZoomSwitch(CalendarZoom zoom, std::function<void(CalendarZoom)> onChanged, QWidget* parent)
    : QWidget(parent),
      zoom_(zoom),
      onChanged_(std::move(onChanged)),
      selection_(this, kAnimationMs, QEasingCurve::Linear, static_cast<qreal>(zoom), [this] { update(); }),
      tooltip_(new RestingTooltip(this, kTooltipDelayMs)) {
  setObjectName("zoomSwitch");
  setToolTip(tr("Shift + scroll to zoom"));
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::TabFocus);
}

void ZoomSwitch::glideFrom(qreal position) {
  const auto target = static_cast<qreal>(zoom_);
  if (position == target) return;
  // The constructor already put the value at the target, so it has to jump back first or there
  // would be no way to glide.
  selection_.jumpTo(position);
  selection_.animateTo(target);
}

const QTimer& ZoomSwitch::tooltipTimer() const { return tooltip_->restTimer(); }

void ZoomSwitch::showRestingTooltip() { tooltip_->showNow(); }

QRectF ZoomSwitch::selectionRect() const {
  // At 1.25 the box lies between segments 1 and 2, a quarter of the way in both x and width. At 2
  // both ends are segment 2, so the last one has no neighbour to reach for.
  const qreal position = std::clamp(selection_.value(), 0.0, 2.0);
  const int from = static_cast<int>(std::floor(position));
  const int to = std::min(from + 1, 2);
  const qreal t = position - from;
  const QRectF a = segmentRect(static_cast<CalendarZoom>(from));
  const QRectF b = segmentRect(static_cast<CalendarZoom>(to));
  return {a.x() + (b.x() - a.x()) * t, a.y(), a.width() + (b.width() - a.width()) * t, a.height()};
}

QRect ZoomSwitch::segmentRect(CalendarZoom zoom) const {
  int x = kSwitchInset;
  const int index = static_cast<int>(zoom);
  for (int i = 0; i < index; ++i) x += segmentWidth(i);
  return {x, kSwitchInset, segmentWidth(index), height() - 2 * kSwitchInset};
}

QSize ZoomSwitch::sizeHint() const {
  const int width = segmentWidth(0) + segmentWidth(1) + segmentWidth(2) + 2 * kSwitchInset;
  return {width, QFontMetrics(segmentFont(true)).height() + 2 * kSegmentPadY + 2 * kSwitchInset + 2};
}

void ZoomSwitch::paintEvent(QPaintEvent*) {
  const ThemePreset& p = paletteOf(this).preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath frame;
  // The half pixel inset puts the middle of the 1 px line on pixel centres, which keeps the border
  // inside the widget and sharp.
  frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.fillPath(frame, p.field);
  painter.setPen(QPen(p.border, 1));
  painter.drawPath(frame);
  QPainterPath box;
  box.addRoundedRect(selectionRect().adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  painter.fillPath(box, p.card);
  painter.setPen(QPen(p.border, 1));
  painter.drawPath(box);
  for (int i = 0; i < 3; ++i) {
    // How much of the selection this segment holds while the box glides over it.
    const qreal share = std::clamp(1.0 - std::abs(selection_.value() - i), 0.0, 1.0);
    painter.setFont(segmentFont(share >= 0.5));
    painter.setPen(lerpColor(p.textMuted, p.text, share));
    painter.drawText(segmentRect(static_cast<CalendarZoom>(i)), Qt::AlignCenter,
                     kSegmentLabels[static_cast<std::size_t>(i)]);
  }
}

void ZoomSwitch::mouseMoveEvent(QMouseEvent* event) {
  bool overSegment = false;
  for (int i = 0; i < 3; ++i) overSegment |= segmentRect(static_cast<CalendarZoom>(i)).contains(event->position().toPoint());
  setCursor(overSegment ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ZoomSwitch::keyPressEvent(QKeyEvent* event) {
  const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
  // Arrow keys may carry the keypad modifier, so that one is let through; with any other modifier
  // the key goes on to the base class.
  if (step == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int level = static_cast<int>(zoom_) + step;
  if (level >= 0 && level <= 2 && onChanged_) onChanged_(static_cast<CalendarZoom>(level));
  // Also accepted at the first and last level, where nothing is reported, so the key does not
  // travel on to the parent.
  event->accept();
}

void ZoomSwitch::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  for (int i = 0; i < 3; ++i) {
    const auto level = static_cast<CalendarZoom>(i);
    // The place of the release decides, not that of the press; the inset around the segments
    // matches none of them.
    if (!segmentRect(level).contains(event->position().toPoint())) continue;
    if (level != zoom_ && onChanged_) onChanged_(level);
    return;
  }
}

}  // namespace velmora
