/*
 * Draws one task card and animates its changes of look. The geometry has a single source,
 * layoutFor, which works out every rectangle from the width, the task, the labels, the look and
 * the animated values; the height, the place of the check and the painting each ask it afresh, so
 * they agree. followLook turns look and palette into targets for the animated values. Values that
 * affect size report through geometryChanging, the others only repaint. The check is a child
 * widget, so it has to be moved by placeCheck whenever the layout may have shifted.
 */
#include "app/boards/views/task_card_face.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "app/boards/card_facts.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/boards/views/completion_check.h"
#include "app/boards/views/label_bar.h"
#include "app/ui/icons.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {
const QColor kAllDoneGreen(0x10, 0xB9, 0x81);
constexpr int kLookMs = 150;
constexpr int kCompletedMs = 280;
constexpr qreal kLabelGap = 4;
constexpr qreal kBelowLabels = 8;
constexpr qreal kCheckAbove = 1;
constexpr qreal kCheckRight = 8;
constexpr qreal kHandleSize = 14;
constexpr qreal kDescriptionGap = 6;
constexpr qreal kMetaGap = 8;
constexpr qreal kMetaItemGap = 8;
constexpr qreal kMetaIconSize = 12;
constexpr qreal kMetaIconGap = 4;
constexpr qreal kPillPaddingX = 6;
constexpr qreal kPillPaddingY = 2;
constexpr int kDescriptionLines = 2;

QFont titleFont() { return themeFont(FontFace::body, 500, 13); }
QFont descriptionFont() { return themeFont(FontFace::body, 400, 11); }
QFont pillFont() { return themeFont(FontFace::body, 500, 10); }
QFont metaFont() { return themeFont(FontFace::body, 400, 10); }

// The slot includes the gap to the title and the space above the circle, so the title can start
// right where the slot ends.
constexpr qreal checkSlotWidth() { return CompletionCheck::kDiameter + kCheckRight; }
constexpr qreal checkSlotHeight() { return CompletionCheck::kDiameter + kCheckAbove; }

// At most `maxLines` lines of the text wrapped to `width`; the last one ends in an ellipsis when
// text is left over.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines) {
  QStringList lines;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  const QFontMetricsF metrics(font);
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width must be set before the line is asked for its length, because this call is what
    // breaks the text.
    line.setLineWidth(width);
    // On the last allowed line the whole remaining text is elided, not just the part that fitted
    // on that line; otherwise no ellipsis would show that more follows. With maxLines 2 this
    // happens when one line is already stored. A remainder that fits comes back unchanged.
    if (lines.size() == maxLines - 1) {
      const QString rest = text.mid(line.textStart()).replace('\n', ' ');
      lines << metrics.elidedText(rest, Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

QColor withOpacity(QColor color, qreal alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

// Shadows between the resting card (lift 0) and the lifted one (lift 1), paired by index. Alpha,
// offset and blur are interpolated while the red, green and blue of the resting shadow are kept:
// blurs of 4 and 12 at lift 0.25 give 4 + 8 * 0.25 = 6.
std::vector<BoxShadow> blendShadows(const ThemePalette& palette, qreal lift) {
  const std::vector<BoxShadow> resting = cardShadows(palette);
  const std::vector<BoxShadow> lifted = panelShadows(palette);
  // Lists of different length can't be paired, so the look switches over halfway instead.
  if (resting.size() != lifted.size()) return lift < 0.5 ? resting : lifted;
  std::vector<BoxShadow> blended;
  for (std::size_t i = 0; i < resting.size(); ++i) {
    const BoxShadow& a = resting[i];
    const BoxShadow& b = lifted[i];
    QColor color = a.color;
    color.setAlphaF(static_cast<float>(a.color.alphaF() + (b.color.alphaF() - a.color.alphaF()) * lift));
    blended.push_back({color, a.offset + (b.offset - a.offset) * lift,
                       a.blurRadius + (b.blurRadius - a.blurRadius) * lift, 0});
  }
  return blended;
}
}  // namespace

void desaturateImage(QImage& image, qreal amount) {
  if (amount <= 0) return;
  // The loop below reads each row as 32-bit QRgb values, which needs this format.
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  // The matrix is linear in the colour channels and leaves alpha alone, so it applies to
  // premultiplied pixels as they are.
  const qreal keep = 1 - amount;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = line[x];
      // For an opaque pixel (200, 100, 50) and amount 0.5 the grey is about 117.65, and the
      // channels become 159, 109 and 84.
      const qreal grey = 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
      auto channel = [&](int value) {
        // In a premultiplied pixel no channel may exceed alpha, so rounding is capped there rather
        // than at 255.
        return std::clamp(static_cast<int>(std::lround(keep * value + amount * grey)), 0, qAlpha(pixel));
      };
      line[x] = qRgba(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)), qAlpha(pixel));
    }
  }
}

// The geometry for one width, in widget coordinates. labelBars and labelColors run in parallel,
// and height also counts the shadow room and the bottom margin, which lie outside box.
struct TaskCardFace::Layout {
  QRectF box;
  QRectF content;
  std::vector<QRectF> labelBars;
  std::vector<QColor> labelColors;
  QRectF checkSlot;
  QRectF title;
  QRectF handle;
  QStringList descriptionLines;
  QRectF description;
  QRectF meta;
  int height = 0;
};

TaskCardFace::TaskCardFace(StateContainer& container, Task task, ThemePalette palette, TaskCardFaceLook look,
                           std::function<void()> onToggleComplete, QWidget* parent)
    : QWidget(parent),
      container_(&container),
      task_(std::move(task)),
      palette_(std::move(palette)),
      look_(std::move(look)),
      onToggleComplete_(std::move(onToggleComplete)),
      check_(new CompletionCheck(look_.completed, {}, this)),
      border_(this, kLookMs, QEasingCurve::Linear, QColor(), [this] { update(); }),
      margin_(this, kLookMs, QEasingCurve::Linear, 0, [this] { geometryChanging(); }),
      lift_(this, kLookMs, QEasingCurve::Linear, 0, [this] { update(); }),
      checkShown_(this, kLookMs, easeOutCurve(), 0, [this] { geometryChanging(); }),
      titleColor_(this, kCompletedMs, easeOutCurve(), QColor(), [this] { update(); }),
      fade_(this, kCompletedMs, easeOutCurve(), 0, [this] { update(); }) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Wrapped text makes the height depend on the width, so layouts have to ask heightForWidth
  // instead of relying on the size hint alone.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // Without a callback the check still reacts to hover and press, and does nothing.
  check_->setOnTap([this] {
    if (onToggleComplete_) onToggleComplete_();
  });
  // A label change can add or remove bars and with them a whole row, so it may alter the height
  // and not just the colours.
  labels_ = container.listen(labelsProvider, [this](const std::vector<Label>&) { geometryChanging(); });
  // Jumps to the values of the first look, so a new card doesn't animate in from the placeholder
  // values given above.
  followLook(false);
}

TaskCardFace::~TaskCardFace() = default;

void TaskCardFace::setTask(Task task) {
  // Only the text, labels and meta row follow the record. Whether the card is drawn as completed
  // comes from the look, so the owner has to pass that through setLook.
  task_ = std::move(task);
  geometryChanging();
}

void TaskCardFace::setPalette(ThemePalette palette) {
  if (palette == palette_) return;
  palette_ = std::move(palette);
  followLook(true);
}

void TaskCardFace::setLook(TaskCardFaceLook look) {
  if (look == look_) return;
  // Has to be compared before look_ is overwritten on the next line.
  const bool liftChanged = look.lifted != look_.lifted;
  look_ = std::move(look);
  if (liftChanged) updateGeometry();
  followLook(true);
}

// Derives all targets from look_ and palette_, so both must be stored before the call. An explicit
// border colour wins over the hover colour, and the check stays visible on a completed card even
// without the pointer.
void TaskCardFace::followLook(bool animate) {
  const QColor border = look_.borderColor.value_or(look_.hovered ? palette_.preset.borderStrong : palette_.preset.border);
  const qreal margin = look_.lifted ? 0 : kBottomMargin;
  const qreal lift = look_.lifted ? 1 : 0;
  const qreal checkShown = look_.hovered || look_.completed ? 1 : 0;
  const QColor title = look_.completed ? palette_.preset.textMuted : palette_.preset.text;
  const qreal fade = look_.completed ? 1 : 0;
  if (animate) {
    border_.animateTo(border);
    margin_.animateTo(margin);
    lift_.animateTo(lift);
    checkShown_.animateTo(checkShown);
    titleColor_.animateTo(title);
    fade_.animateTo(fade);
  } else {
    border_.jumpTo(border);
    margin_.jumpTo(margin);
    lift_.jumpTo(lift);
    checkShown_.jumpTo(checkShown);
    titleColor_.jumpTo(title);
    fade_.jumpTo(fade);
  }
  check_->setCompleted(look_.completed);
  // Needed besides the animations, because the drag handle and the shadow room follow the look at
  // once: hovering takes 14 from the title's width immediately, which can wrap it onto another
  // line.
  geometryChanging();
}

void TaskCardFace::geometryChanging() {
  // The parent layout learns that the height may differ, the child check is moved, and the rest is
  // repainted. Leaving out the first would keep the old height and cut the card off or leave a
  // gap.
  updateGeometry();
  placeCheck();
  update();
}

QMargins TaskCardFace::shadowRoom() const {
  // Follows the flag and not lift_, so the whole room is there from the first frame in which the
  // shadows start to grow.
  return look_.lifted ? shadowExtent(panelShadows(palette_)) : QMargins();
}

// Inverse of the box width taken in layoutFor: with room of 20 on either side, a box of 250 needs
// a widget of 290.
int TaskCardFace::widthForBox(int boxWidth) const {
  const QMargins room = shadowRoom();
  return boxWidth + room.left() + room.right();
}

QRect TaskCardFace::boxRect() const { return layoutFor(width()).box.toAlignedRect(); }

// Works downwards with y as the top of the next part: label bars, title row, description, meta
// row. It changes nothing, but its result holds only for the current animation step, so it
// shouldn't be kept.
TaskCardFace::Layout TaskCardFace::layoutFor(int width) const {
  Layout layout;
  const QMargins room = shadowRoom();
  const qreal boxWidth = std::max(0, width - room.left() - room.right());
  const qreal left = room.left() + kPadding;
  const qreal contentWidth = std::max<qreal>(0, boxWidth - 2 * kPadding);
  qreal y = room.top() + kPadding;

  layout.labelColors = cardLabelColors(palette_, task_, container_->read(labelsProvider));
  if (!layout.labelColors.empty()) {
    qreal x = left;
    for (std::size_t i = 0; i < layout.labelColors.size(); ++i) {
      // The first bar of a row is placed even if it is too wide, so a narrow card can't produce
      // empty rows. If bars were 40 wide in a content width of 100, they would start at 0 and 44,
      // and the third, reaching 88 + 40 = 128, would begin a new row.
      if (x > left && x + LabelBar::kWidth > left + contentWidth) {
        x = left;
        y += LabelBar::kHeight + kLabelGap;
      }
      layout.labelBars.emplace_back(x, y, LabelBar::kWidth, LabelBar::kHeight);
      x += LabelBar::kWidth + kLabelGap;
    }
    y += LabelBar::kHeight + kBelowLabels;
  }

  // The slot grows in both directions with the animation, so the title is pushed aside gradually
  // and may rewrap on the way.
  const qreal shown = checkShown_.value();
  layout.checkSlot = QRectF(left, y, checkSlotWidth() * shown, checkSlotHeight() * shown);
  const qreal handleWidth = look_.hovered ? kHandleSize : 0;
  // Kept at 1 or more so that the text is always measured against a real width. A box of 250
  // leaves 226 for the content, less the check slot and the handle.
  const qreal titleWidth = std::max<qreal>(1, contentWidth - layout.checkSlot.width() - handleWidth);
  const QFontMetricsF titleMetrics(titleFont());
  const qreal titleHeight =
      titleMetrics.boundingRect(QRectF(0, 0, titleWidth, 1e6), Qt::TextWordWrap, QString::fromStdString(task_.title()))
          .height();
  // An empty title still takes up one line of the font.
  layout.title = QRectF(left + layout.checkSlot.width(), y, titleWidth, std::max(titleHeight, titleMetrics.height()));
  layout.handle = QRectF(left + contentWidth - handleWidth, y, handleWidth, look_.hovered ? kHandleSize : 0);
  y += std::max({layout.title.height(), layout.checkSlot.height(), layout.handle.height()});

  const std::optional<std::string>& description = task_.description();
  // An empty description counts as none: no gap is added and the rectangle stays null, which
  // paintFadedPart relies on.
  if (description && !description->empty()) {
    y += kDescriptionGap;
    layout.descriptionLines =
        wrappedLines(QString::fromStdString(*description), descriptionFont(), contentWidth, kDescriptionLines);
    const qreal lineHeight = QFontMetricsF(descriptionFont()).lineSpacing();
    layout.description = QRectF(left, y, contentWidth, lineHeight * layout.descriptionLines.size());
    y += layout.description.height();
  }

  y += kMetaGap;
  const qreal pillHeight = QFontMetricsF(pillFont()).height() + 2 * kPillPaddingY;
  // Doesn't depend on which items the row shows, so adding a deadline or a comment leaves the
  // card's height alone.
  const qreal metaHeight = std::max({pillHeight, kMetaIconSize, QFontMetricsF(metaFont()).height()});
  layout.meta = QRectF(left, y, contentWidth, metaHeight);
  y += metaHeight + kPadding;

  layout.box = QRectF(room.left(), room.top(), boxWidth, y - room.top());
  layout.content = QRectF(left, room.top() + kPadding, contentWidth, y - room.top() - 2 * kPadding);
  // Rounded up so that a fraction doesn't cut the last pixel row: 97.3 plus a margin of 8 becomes
  // 106. The margin is the animated value, so the card's height shrinks smoothly when it is
  // lifted.
  layout.height = static_cast<int>(std::ceil(y + room.bottom() + margin_.value()));
  return layout;
}

int TaskCardFace::heightForWidth(int width) const { return layoutFor(width).height; }

QSize TaskCardFace::sizeHint() const {
  const int width = widthForBox(250);
  return {width, heightForWidth(width)};
}

void TaskCardFace::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeCheck();
}

void TaskCardFace::placeCheck() {
  const Layout layout = layoutFor(width());
  const qreal shown = checkShown_.value();
  // Hidden at zero, so an invisible check can't take clicks meant for the card.
  check_->setVisible(shown > 0);
  if (shown <= 0) return;
  // The check grows from the middle of its slot and is cut to the slot while it does, so the
  // title slides aside with it.
  const QPointF circle(layout.checkSlot.left() + (layout.checkSlot.width() - checkSlotWidth()) / 2,
                       layout.checkSlot.top() + (layout.checkSlot.height() - checkSlotHeight()) / 2 + kCheckAbove);
  // The check widget extends beyond its circle by kOverflow, so its corner lies that much up and
  // to the left of the circle.
  const QPoint topLeft = (circle - QPointF(CompletionCheck::kOverflow, CompletionCheck::kOverflow)).toPoint();
  check_->move(topLeft);
  if (shown < 1) {
    // A mask is in the child's own coordinates, hence the shift by its corner. Once fully shown it
    // is removed, as it would cut off the overflow around the circle.
    check_->setMask(layout.checkSlot.translated(-topLeft).toAlignedRect());
  } else {
    check_->clearMask();
  }
}

// Paints from back to front: shadows, box, labels, title, grip, faded part, outline.
void TaskCardFace::paintEvent(QPaintEvent*) {
  const Layout layout = layoutFor(width());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  paintBoxShadows(painter, layout.box, kRadius, blendShadows(palette_, lift_.value()));
  painter.setPen(QPen(border_.value(), 1));
  painter.setBrush(palette_.preset.card);
  // A pen of width 1 is centred on its path. The inset of half a pixel keeps the stroke within the
  // box, and the radius shrinks by the same amount to stay concentric.
  painter.drawRoundedRect(layout.box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);

  for (std::size_t i = 0; i < layout.labelBars.size(); ++i) {
    LabelBar::paint(painter, layout.labelBars[i], layout.labelColors[i]);
  }

  painter.setFont(titleFont());
  painter.setPen(titleColor_.value());
  // Font and wrapping must match the measurement in layoutFor, or the text would break differently
  // from the height reserved for it.
  painter.drawText(layout.title, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(task_.title()));
  if (look_.hovered) drawIcon(painter, layout.handle, icons::grip, palette_.preset.textMuted, kHandleSize);

  paintFadedPart(painter, layout);
  // Over the content, inside the border, so the border keeps its colour.
  paintOutlineDecoration(painter, layout.box.adjusted(1, 1, -1, -1), outlineDecoration(palette_, kRadius - 1));
}

// Draws the description and meta row, greyed and dimmed by fade_. The same lambda serves both ways
// of painting, directly or through an image, so the two can't drift apart.
void TaskCardFace::paintFadedPart(QPainter& painter, const Layout& layout) const {
  const QRectF part = layout.description.isNull() ? layout.meta : layout.description.united(layout.meta);
  auto paintPart = [&](QPainter& target, QPointF origin) {
    target.setRenderHint(QPainter::Antialiasing);
    target.setRenderHint(QPainter::TextAntialiasing);
    // Layout rectangles are in widget coordinates; this shifts them so that the part's corner
    // falls on the image's origin.
    target.translate(-origin);
    if (!layout.descriptionLines.isEmpty()) {
      target.setFont(descriptionFont());
      target.setPen(palette_.preset.textMuted);
      const qreal lineHeight = QFontMetricsF(descriptionFont()).lineSpacing();
      for (int i = 0; i < layout.descriptionLines.size(); ++i) {
        target.drawText(QRectF(layout.description.left(), layout.description.top() + i * lineHeight,
                               layout.description.width(), lineHeight),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, layout.descriptionLines[i]);
      }
    }
    paintMetaRow(target, layout.meta);
  };

  const qreal fade = fade_.value();
  if (fade <= 0) {
    painter.save();
    paintPart(painter, QPointF());
    painter.restore();
    return;
  }
  const qreal ratio = devicePixelRatioF();
  const QRect area = part.toAlignedRect();
  // Sized in device pixels to stay sharp: an area of 226 by 40 at ratio 2 needs 452 by 80.
  QImage image(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    // The inner block ends this painter before the pixels are altered directly, since an image
    // shouldn't be modified while a painter is active on it.
    QPainter imagePainter(&image);
    paintPart(imagePainter, area.topLeft());
  }
  desaturateImage(image, fade);
  painter.save();
  // Opacity applies to the finished image, so the pill and its text dim as one. It falls from 1 to
  // 0.5: at fade 0.5 it is 0.75.
  painter.setOpacity(1 - 0.5 * fade);
  painter.drawImage(area.topLeft(), image);
  painter.restore();
}

void TaskCardFace::paintMetaRow(QPainter& painter, const QRectF& row) const {
  painter.save();
  // Items that don't fit are cut off at the row's edge; the row never wraps.
  painter.setClipRect(row);
  qreal x = row.left();
  const qreal middle = row.center().y();
  const QColor muted = palette_.preset.textMuted;

  const QString priority = QString::fromStdString(task_.priority());
  const QColor priorityInk = priorityColor(palette_, task_.priority());
  const QFontMetricsF pillMetrics(pillFont());
  const QRectF pill(x, middle - (pillMetrics.height() + 2 * kPillPaddingY) / 2,
                    pillMetrics.horizontalAdvance(priority) + 2 * kPillPaddingX,
                    pillMetrics.height() + 2 * kPillPaddingY);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withOpacity(priorityInk, 0.1));
  painter.drawRoundedRect(pill, 4, 4);
  painter.setFont(pillFont());
  painter.setPen(priorityInk);
  painter.drawText(pill, Qt::AlignCenter, priority);
  x = pill.right();

  const QFontMetricsF metaMetrics(metaFont());
  // Appends an icon and its text, moving x along. After a pill ending at 42 the icon starts at 50
  // and the text at 66. The text rectangle is 1 wider than measured to leave slack for rounding,
  // which x doesn't include.
  auto item = [&](const icons::Icon& icon, const QString& text, const QColor& color) {
    x += kMetaItemGap;
    drawIcon(painter, QRectF(x, middle - kMetaIconSize / 2, kMetaIconSize, kMetaIconSize), icon, color, kMetaIconSize);
    x += kMetaIconSize + kMetaIconGap;
    const qreal width = metaMetrics.horizontalAdvance(text);
    painter.setFont(metaFont());
    painter.setPen(color);
    painter.drawText(QRectF(x, row.top(), width + 1, row.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += width;
  };
  if (task_.deadline()) item(icons::deadline, QString::fromStdString(shortDeadlineText(*task_.deadline())), muted);
  if (!task_.comments().empty()) item(icons::comment, QString::number(task_.comments().size()), muted);
  const ChecklistProgress progress = checklistProgressOf(task_);
  // A card without checklist items shows no "0/0".
  if (progress.total > 0) {
    item(icons::checklist, QStringLiteral("%1/%2").arg(progress.done).arg(progress.total),
         progress.allDone() ? kAllDoneGreen : muted);
  }
  painter.restore();
}

}  // namespace velmora
