/*
 * Paints a card for one task with a deadline: a badge at the left, the wrapped title beside it,
 * and a label row below with an overdue pill when needed. Colour and pill follow from the task's
 * deadline and a stored time, both replaced together through setTask. heightForWidth and
 * paintEvent measure the title in the same way, so what is painted fits the height the layout was
 * given. Hovering runs an animation that only affects painting, never the geometry.
 */
#include "app/weekplan/screen/views/deadline_card.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "app/theme/color_rules.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/weekplan/screen/deadline_rules.h"
#include "app/weekplan/screen/views/event_card_decoration.h"
#include "app/weekplan/screen/views/event_text_layout.h"

namespace velmora {

namespace {
constexpr int kDeadlinePadding = 10;
constexpr int kDeadlineBadge = 20;
constexpr int kDeadlineGap = 8;
constexpr int kDeadlineLineGap = 4;
constexpr int kHoverMs = 140;

QFont deadlineTitleFont() { return themeFont(FontFace::body, 600, 11); }
QFont deadlineLabelFont() {
  QFont font = themeFont(FontFace::body, 700, 9);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  return font;
}
QFont overdueBadgeFont() { return themeFont(FontFace::body, 700, 8); }
// The 2 extra pixels give the label row and the pill, which share this height, some air around the
// text.
int deadlineLabelRowHeight() { return QFontMetrics(deadlineLabelFont()).height() + 2; }
}  // namespace

// Each animation step calls update() alone, since the scale doesn't change the size hint.
DeadlineCard::DeadlineCard(Task task, DateTime now, QWidget* parent)
    : HoverAwareWidget(parent),
      task_(std::move(task)),
      now_(now),
      scale_(this, kHoverMs, easeOutCurve(), 1.0, [this] { update(); }) {
  // The height comes from heightForWidth, and the Fixed policy keeps a layout from stretching the
  // card beyond it.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void DeadlineCard::setTask(Task task, DateTime now) {
  task_ = std::move(task);
  // The card reads no clock: it turns amber or overdue only when a newer time is passed in here.
  now_ = now;
  // A new title may wrap to another number of lines, so the layout has to ask for the height
  // again.
  updateGeometry();
  update();
}

// Overdue is tested first, so amber is left for a deadline that is today and not yet overdue.
// Later deadlines are red too, and only the pill tells them from overdue ones.
QColor DeadlineCard::cardColor() const {
  if (isDeadlineOverdue(task_.deadline(), now_)) return kDeadlineRed;
  if (isDeadlineToday(task_.deadline(), now_)) return kDeadlineAmber;
  return kDeadlineRed;
}

bool DeadlineCard::showsOverdue() const { return isDeadlineOverdue(task_.deadline(), now_); }

// At a width of 160 this leaves 160 - 20 - 20 - 8 = 112 for the title. Below 68 the floor of 20
// takes over, so the text measuring never gets a zero or negative width.
int DeadlineCard::titleWidth(int width) const { return std::max(20, width - 2 * kDeadlinePadding - kDeadlineBadge - kDeadlineGap); }

int DeadlineCard::heightForWidth(int width) const {
  const int title = wrappedTextHeight(QString::fromStdString(task_.title()), deadlineTitleFont(), titleWidth(width), 2);
  // The badge sets the height only if the text block, title plus gap plus label row, is lower than
  // its 20 pixels.
  return kDeadlinePadding * 2 + std::max(kDeadlineBadge, title + kDeadlineLineGap + deadlineLabelRowHeight());
}

QSize DeadlineCard::sizeHint() const { return {160, heightForWidth(160)}; }

void DeadlineCard::hoverChanged() { scale_.animateTo(isHovered() ? 1.02 : 1.0); }

void DeadlineCard::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor color = cardColor();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Widgets cannot grow over their neighbours, so the hover scale is painted.
  const QPointF centre = QRectF(rect()).center();
  // Moving the origin to the centre and back makes the card grow evenly on both sides: at a width
  // of 160 and scale 1.02, each side moves out by 1.6 pixels.
  painter.translate(centre);
  painter.scale(scale_.value(), scale_.value());
  painter.translate(-centre);
  const QColor fill = lerpColor(palette.preset.card, color, 0.12);
  paintEventCard(painter, QRectF(rect()), eventCardDecoration(palette, color, isHovered(), fill),
                 palette);

  const QRectF badge(kDeadlinePadding, kDeadlinePadding, kDeadlineBadge, kDeadlineBadge);
  QColor badgeFill = color;
  badgeFill.setAlphaF(0.2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(badgeFill);
  painter.drawRoundedRect(badge, 4, 4);
  drawIcon(painter, badge, icons::deadline, color, 12);

  const int left = kDeadlinePadding + kDeadlineBadge + kDeadlineGap;
  const int textWidth = titleWidth(width());
  const QString title = QString::fromStdString(task_.title());
  // Font, width and the limit of two lines must match heightForWidth, or the label row would run
  // out of the card.
  const int titleHeight = wrappedTextHeight(title, deadlineTitleFont(), textWidth, 2);
  painter.setPen(palette.preset.text);
  drawWrappedText(painter, QPointF(left, kDeadlinePadding), title, deadlineTitleFont(), textWidth, 2);

  const int rowTop = kDeadlinePadding + titleHeight + kDeadlineLineGap;
  painter.setFont(deadlineLabelFont());
  painter.setPen(color);
  const QString label = QStringLiteral("DEADLINE");
  const int labelWidth = QFontMetrics(deadlineLabelFont()).horizontalAdvance(label);
  painter.drawText(QRect(left, rowTop, labelWidth + 2, deadlineLabelRowHeight()), Qt::AlignLeft | Qt::AlignVCenter, label);
  if (showsOverdue()) {
    const QString overdue = QStringLiteral("OVERDUE");
    const QFontMetrics metrics(overdueBadgeFont());
    // The pill starts 6 pixels after the label and is 8 wider than its text, which leaves 4 on
    // each side when centred.
    const QRectF pill(left + labelWidth + 6, rowTop, metrics.horizontalAdvance(overdue) + 8, deadlineLabelRowHeight());
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDeadlineRed);
    painter.drawRoundedRect(pill, 3, 3);
    painter.setFont(overdueBadgeFont());
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, overdue);
  }
}

// Left to the column: a click clears the selection, a double-click adds an event on the day.
void DeadlineCard::mousePressEvent(QMouseEvent* event) { event->ignore(); }
void DeadlineCard::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }
void DeadlineCard::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }

}  // namespace velmora
