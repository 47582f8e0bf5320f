/*
 * Provides a slot that grows to show a copy of a card, and a fixed-height outlined marker in a
 * given colour. Opening or closing the slot starts an animation; each step asks for a new layout
 * and a repaint, and the height runs between the closed and the full preview height. Measuring and
 * painting work out the label rows and title lines separately, so a change to spacing or wrapping
 * must be made in both.
 */
#include "app/boards/views/card_drop_slot.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

#include "app/boards/card_facts.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/boards/views/label_bar.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {
constexpr int kSlotPadding = 12;
constexpr int kBarGap = 4;
constexpr int kBelowPreview = 8;
constexpr int kSlotRadius = 8;

QFont slotTitleFont() { return themeFont(FontFace::body, 500, 13); }

// The title in at most two lines, the second cut with an ellipsis.
QStringList titleLines(const QString& title, int width) {
  const QFontMetrics metrics(slotTitleFont());
  QTextLayout layout(title, slotTitleFont());
  layout.beginLayout();
  QStringList lines;
  while (lines.size() < 2) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // The second line takes all the remaining text, not just what fits, so elidedText() can tell
    // that something was cut.
    if (lines.size() == 1) {
      lines << metrics.elidedText(title.mid(line.textStart()), Qt::ElideRight, width);
    } else {
      lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
  }
  layout.endLayout();
  // An empty title still counts as one line, so the slot keeps room for it.
  if (lines.isEmpty()) lines << QString();
  return lines;
}

// Rows of label bars that fit the width, each bar 28 px with 4 px between.
int barRows(int count, int width) {
  if (count == 0) return 0;
  // The last bar in a row needs no gap after it, so one gap is added to the width before dividing.
  // At 226 px, 230 / 32 gives 7 bars per row, and 8 bars take (8 + 6) / 7 = 2 rows.
  const int perRow = std::max(1, (width + kBarGap) / (LabelBar::kWidth + kBarGap));
  return (count + perRow - 1) / perRow;
}
}  // namespace

CardDropSlot::CardDropSlot(StateContainer& container, QWidget* parent)
    : QWidget(parent), container_(&container), progress_(this, 150, easeOutCurve(), 0, [this] {
        updateGeometry();
        update();
      }) {
  // The fixed vertical policy makes the layout take the height from sizeHint(), which follows the
  // animation.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CardDropSlot::setOpen(bool open, std::optional<Task> preview) {
  open_ = open;
  // The last preview stays while the slot closes, so the shrinking slot still shows it.
  if (open && preview) preview_ = std::move(preview);
  // Opening without a preview shows the last one again; if there never was one, the target stays 0
  // and the slot remains closed.
  progress_.animateTo(open_ && preview_ ? 1.0 : 0.0);
  updateGeometry();
  update();
}

int CardDropSlot::openHeight(int width) const {
  if (!preview_) return kClosedHeight;
  const int inner = std::max(1, width - 2 * kSlotPadding);
  const std::vector<QColor> bars = cardLabelColors(paletteOf(this), *preview_, container_->read(labelsProvider));
  const int rows = barRows(static_cast<int>(bars.size()), inner);
  // Gaps lie only between rows, with 8 px between the last row and the title; paintEvent()
  // advances y by the same amounts.
  const int barsHeight = rows == 0 ? 0 : rows * LabelBar::kHeight + (rows - 1) * kBarGap + 8;
  const int lines = static_cast<int>(titleLines(QString::fromStdString(preview_->title()), inner).size());
  return kSlotPadding + barsHeight + lines * QFontMetrics(slotTitleFont()).lineSpacing() + kSlotPadding + kBelowPreview;
}

int CardDropSlot::heightForWidth(int width) const {
  const qreal t = progress_.value();
  return kClosedHeight + qRound((openHeight(width) - kClosedHeight) * std::clamp(t, 0.0, 1.0));
}

QSize CardDropSlot::sizeHint() const { return {250, heightForWidth(width() > 0 ? width() : 250)}; }

void CardDropSlot::paintEvent(QPaintEvent*) {
  // The preview outlives closing, so progress decides whether there is anything to paint.
  if (!preview_ || progress_.value() <= 0) return;
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setClipRect(rect());  // the copy shows only as far as the slot has grown
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(kPreviewOpacity);
  // The copy is laid out at its full height from the first step, so its content stays in place
  // while the clip uncovers it.
  const int full = openHeight(width());
  // The half-pixel inset puts the 1 px outline on whole pixels. The bottom kBelowPreview pixels
  // stay empty.
  const QRectF box(0.5, 0.5, width() - 1, full - kBelowPreview - 1);
  QPainterPath path;
  path.addRoundedRect(box, kSlotRadius, kSlotRadius);
  painter.fillPath(path, palette.preset.card);
  painter.setPen(QPen(palette.preset.borderStrong, 1));
  painter.drawPath(path);

  const int inner = std::max(1, width() - 2 * kSlotPadding);
  int y = kSlotPadding;
  const std::vector<QColor> bars = cardLabelColors(palette, *preview_, container_->read(labelsProvider));
  if (!bars.empty()) {
    int x = kSlotPadding;
    for (const QColor& color : bars) {
      // The first bar of a row never wraps, even in a slot narrower than one bar, which matches
      // the minimum of one per row in barRows().
      if (x > kSlotPadding && x + LabelBar::kWidth > kSlotPadding + inner) {
        x = kSlotPadding;
        y += LabelBar::kHeight + kBarGap;
      }
      LabelBar::paint(painter, QRectF(x, y, LabelBar::kWidth, LabelBar::kHeight), color);
      x += LabelBar::kWidth + kBarGap;
    }
    y += LabelBar::kHeight + 8;
  }
  painter.setFont(slotTitleFont());
  painter.setPen(palette.preset.text);
  const QFontMetrics metrics(slotTitleFont());
  for (const QString& line : titleLines(QString::fromStdString(preview_->title()), inner)) {
    painter.drawText(QRect(kSlotPadding, y, inner, metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += metrics.lineSpacing();
  }
}

PeerDropMarker::PeerDropMarker(QColor color, QWidget* parent) : QWidget(parent), color_(std::move(color)) {
  // The outline is kHeight tall; the other 8 px stay empty below it.
  setFixedHeight(kHeight + 8);
}

void PeerDropMarker::setColor(QColor color) {
  color_ = std::move(color);
  update();
}

void PeerDropMarker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = color_;
  fill.setAlphaF(0.08);
  QPainterPath path;
  // The inset is half the 1.5 px pen, so the outline's outer edge meets the widget's edge and is
  // not cut off.
  path.addRoundedRect(QRectF(0.75, 0.75, width() - 1.5, kHeight - 1.5), kSlotRadius, kSlotRadius);
  painter.fillPath(path, fill);
  painter.setPen(QPen(color_, 1.5));
  painter.drawPath(path);
}

}  // namespace velmora
