/*
 * Paints one day of a month grid and tells a single click from a double one. New content arrives
 * as a whole through setInputs, and the cell's height decides how many events get a line and how
 * many are only counted. The first release starts a timer that runs the tap; a double-click stops
 * it in time and runs the other callback instead. The peer dots are a separate widget without a
 * layout, so the cell places them itself when they are set, when it is resized and when they ask
 * for it.
 */
#include "app/weekplan/screen/views/month_day_cell.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/weekplan/screen/views/event_card_decoration.h"
#include "app/weekplan/screen/zoom_rules.h"

namespace velmora {

namespace {
constexpr int kCellMargin = 3;
constexpr int kCellPadding = 6;
constexpr int kCellLineHeight = 15;
constexpr int kCellLineGap = 3;
constexpr int kCellTopLine = 18;
}  // namespace

MonthDayCell::MonthDayCell(Inputs inputs, std::function<void(CalendarDate)> onTap,
                           std::function<void(CalendarDate)> onDoubleTap, QWidget* parent)
    : HoverAwareWidget(parent),
      inputs_(std::move(inputs)),
      onTap_(std::move(onTap)),
      onDoubleTap_(std::move(onDoubleTap)),
      clickTimer_(new QTimer(this)),
      hover_(this, 120, easeOutCurve(), 0.0, [this] { update(); }) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  clickTimer_->setSingleShot(true);
  clickTimer_->setInterval(QApplication::doubleClickInterval());
  // The day is read when the timer fires, not when the click was made.
  connect(clickTimer_, &QTimer::timeout, this, [this] {
    if (onTap_) onTap_(inputs_.day);
  });
}

void MonthDayCell::setPeerDots(QWidget* dots) {
  peerDots_ = dots;
  placePeerDots();
}

// The geometry is in the cell's own coordinates, so the dots must be a child of the cell. In a
// cell 120 wide, dots of 20 by 8 end at 111 and start at x 91, y 9 + 5 = 14, centred on the
// number's line.
void MonthDayCell::placePeerDots() {
  if (!peerDots_) return;
  const QSize size = peerDots_->sizeHint();
  const int right = width() - kCellMargin - kCellPadding;
  peerDots_->setGeometry(right - size.width(), kCellMargin + kCellPadding + (kCellTopLine - size.height()) / 2,
                         size.width(), size.height());
}

bool MonthDayCell::event(QEvent* event) {
  // The dots ask for a new place when their number changes.
  if (event->type() == QEvent::LayoutRequest) placePeerDots();
  // The base must still get each event, since paint, mouse and resize handlers are called from
  // there.
  return HoverAwareWidget::event(event);
}

void MonthDayCell::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  setAccessibleName(QLocale(QLocale::English, QLocale::UnitedStates)
                        .toString(QDate(inputs_.day.year, inputs_.day.month, inputs_.day.day), "MMMM d"));
  update();
}

// The room inside margin and padding, with the number's line still included: a cell 100 high has
// 82.
int MonthDayCell::contentHeight() const { return height() - 2 * kCellMargin - 2 * kCellPadding; }

// With room for 3 rows, 5 events show 3 lines and hide 2, while 2 events show both and hide none.
// The hidden count can't go below 0, as the shown lines are capped at the number of events.
int MonthDayCell::shownEventLines() const {
  return std::min<int>(monthCellRows(contentHeight()), static_cast<int>(inputs_.events.size()));
}

int MonthDayCell::hiddenEventCount() const { return static_cast<int>(inputs_.events.size()) - shownEventLines(); }

void MonthDayCell::resizeEvent(QResizeEvent* event) {
  HoverAwareWidget::resizeEvent(event);
  placePeerDots();
}

void MonthDayCell::hoverChanged() { hover_.animateTo(isHovered() ? 1.0 : 0.0); }

void MonthDayCell::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const ThemePreset& p = palette.preset;
  const QColor accent = resolveAccentColor(palette);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF frame = QRectF(rect()).adjusted(kCellMargin + 0.5, kCellMargin + 0.5, -kCellMargin - 0.5, -kCellMargin - 0.5);
  QPainterPath path;
  path.addRoundedRect(frame, 8, 8);
  painter.fillPath(path, lerpColor(p.panel, p.raisedStrong, hover_.value()));
  painter.setPen(QPen(inputs_.isToday ? accent : p.border, 1));
  painter.drawPath(path);

  // Set only after the card is painted, so days outside the month fade in their text and bars but
  // keep a full background and border.
  painter.setOpacity(inputs_.inMonth ? 1.0 : 0.4);
  const int left = kCellMargin + kCellPadding;
  const int width = this->width() - 2 * left;
  int y = kCellMargin + kCellPadding;
  painter.setFont(themeFont(FontFace::body, inputs_.isToday ? 700 : 500, 12));
  painter.setPen(inputs_.isToday ? accent : p.text);
  painter.drawText(QRect(left, y, width, kCellTopLine), Qt::AlignLeft | Qt::AlignVCenter, QString::number(inputs_.day.day));
  // The first event line starts at 9 + 18 + 4 = 31 and each further one 18 lower, at 49, 67 and so
  // on. The loop leaves y at the next free line, where the count of hidden events goes.
  y += kCellTopLine + 4;
  const QFont lineFont = themeFont(FontFace::body, 400, 10);
  const QFontMetrics metrics(lineFont);
  painter.setFont(lineFont);
  const int lines = shownEventLines();
  for (int i = 0; i < lines; ++i) {
    const Event& event = inputs_.events[static_cast<std::size_t>(i)];
    painter.fillRect(QRect(left, y, 2, kCellLineHeight), eventTileColor(event, inputs_.categories, palette));
    QString text = QString::fromStdString(event.title());
    if (event.startTime()) text = QString::fromStdString(*event.startTime()) + " " + text;
    painter.setPen(p.textSecondary);
    const QRect textRect(left + 2 + 4, y, width - 2 - 8, kCellLineHeight);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    y += kCellLineHeight + kCellLineGap;
  }
  if (hiddenEventCount() > 0) {
    painter.setPen(p.textMuted);
    painter.drawText(QRect(left, y, width, kCellLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("+%1").arg(hiddenEventCount()));
  }
}

void MonthDayCell::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // The release that ends a double-click is not a new click.
  if (releaseEndsDoubleClick_) {
    releaseEndsDoubleClick_ = false;
    return;
  }
  clickTimer_->start();
}

void MonthDayCell::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The first click's release has started the timer; if it kept running, the tap would follow the
  // double tap.
  clickTimer_->stop();
  // Set before the callback, so it already holds if the callback lets further events through.
  releaseEndsDoubleClick_ = true;
  if (onDoubleTap_) onDoubleTap_(inputs_.day);
}

}  // namespace velmora
