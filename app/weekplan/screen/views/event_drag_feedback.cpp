/*
 * Paints the translucent stack of cards shown while events are dragged. The constructor fixes the
 * size from the number of events and paintEvent walks the same cards with the same constants, so a
 * change to the spacing or the limit has to hold for both.
 */
#include "app/weekplan/screen/views/event_drag_feedback.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "app/ui/theme/bundled_fonts.h"
#include "app/weekplan/screen/views/event_card_decoration.h"

namespace velmora {

namespace {
constexpr int kFeedbackCardHeight = 36;
constexpr int kFeedbackGap = 6;
constexpr int kFeedbackPadding = 10;

// An event with a start time reads like "09:30  Standup", one without shows its title alone.
QString feedbackLine(const Event& event) {
  const QString title = QString::fromStdString(event.title());
  return event.startTime() ? QString::fromStdString(*event.startTime()) + "  " + title : title;
}
}  // namespace

EventDragFeedback::EventDragFeedback(std::vector<Event> events, std::vector<Category> categories, ThemePalette palette,
                                     QWidget* parent)
    : QWidget(parent), events_(std::move(events)), categories_(std::move(categories)), palette_(std::move(palette)) {
  // Mouse events pass through to the widgets underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  const int cards = std::min<int>(static_cast<int>(events_.size()), kShownCards);
  // Three events give 3 * 42 = 126 px; seven give 5 * 42 = 210 px plus the height of the "more"
  // line.
  int height = cards * (kFeedbackCardHeight + kFeedbackGap);
  if (static_cast<int>(events_.size()) > kShownCards) height += QFontMetrics(themeFont(FontFace::body, 400, 10)).height();
  // An empty list still gets the height of one card.
  resize(kWidth, std::max(height, kFeedbackCardHeight));
}

void EventDragFeedback::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(0.55);
  const QFont titleFont = themeFont(FontFace::body, 500, 12);
  int y = 0;
  const int cards = std::min<int>(static_cast<int>(events_.size()), kShownCards);
  for (int i = 0; i < cards; ++i) {
    const Event& event = events_[static_cast<std::size_t>(i)];
    const QRectF card(0, y, kWidth, kFeedbackCardHeight);
    paintEventCard(painter, card, eventCardDecoration(palette_, eventTileColor(event, categories_, palette_), true),
                   palette_);
    painter.setFont(titleFont);
    painter.setPen(palette_.preset.text);
    const QRect text(kFeedbackPadding, y, kWidth - 2 * kFeedbackPadding, kFeedbackCardHeight);
    // Long titles are cut with an ellipsis at 180 - 2 * 10 = 160 px.
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(feedbackLine(event), Qt::ElideRight, text.width()));
    y += kFeedbackCardHeight + kFeedbackGap;
  }
  if (static_cast<int>(events_.size()) > kShownCards) {
    const QFont moreFont = themeFont(FontFace::body, 400, 10);
    painter.setFont(moreFont);
    painter.setPen(palette_.preset.textSecondary);
    // With seven events this reads "+ 2 more" at y = 210, right in the strip the constructor
    // added.
    painter.drawText(QRect(0, y, kWidth, QFontMetrics(moreFont).height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("+ %1 more").arg(static_cast<int>(events_.size()) - kShownCards));
  }
}

}  // namespace velmora
