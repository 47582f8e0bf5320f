/*
 * Fills the widget with the page colour and centres a picture above wrapped text in it. Enter and
 * leave events start one animation, whose value lands in hoverAmount_ and sets both the picture's
 * opacity and the text's colour at the next paint. A double click goes to the callback with its
 * position in the widget's own coordinates.
 */
#include "app/canvas/screen/views/empty_brainstorm_hint.h"

#include <algorithm>

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

namespace {

// The picture in one colour where it is not transparent.
QImage tinted(const QImage& picture, const QColor& color) {
  QImage result = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&result);
  // SourceIn takes the colour from the fill and multiplies its alpha by the picture's, so soft
  // edges stay soft. A picture without transparency would turn into a plain rectangle.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(result.rect(), color);
  return result;
}

}  // namespace

EmptyBrainstormHint::EmptyBrainstormHint(const QString& picturePath, QString text,
                                         std::function<void(QPointF)> onCreate, QWidget* parent)
    : QWidget(parent),
      picture_(picturePath),
      text_(std::move(text)),
      onCreate_(std::move(onCreate)),
      hoverAnimation_(new QVariantAnimation(this)) {
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  hoverAnimation_->setDuration(180);
  QEasingCurve easeOut(QEasingCurve::BezierSpline);
  easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
  hoverAnimation_->setEasingCurve(easeOut);
  connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    hoverAmount_ = value.toDouble();
    update();
  });
}

// Two fifths of the area, held between 200 and 380: an area 700 wide gives 280, one of 400 gives
// 200 and one of 1200 gives 380.
double EmptyBrainstormHint::pictureWidthFor(double areaWidth) { return std::clamp(areaWidth * 0.4, 200.0, 380.0); }

void EmptyBrainstormHint::setHovered(bool hovered) {
  if (hovered == hovered_) return;
  hovered_ = hovered;
  hoverAnimation_->stop();
  // Starts from the amount reached so far: a pointer that leaves halfway through fades back from
  // there instead of jumping to full hover first.
  hoverAnimation_->setStartValue(hoverAmount_);
  hoverAnimation_->setEndValue(hovered ? 1.0 : 0.0);
  hoverAnimation_->start();
}

void EmptyBrainstormHint::enterEvent(QEnterEvent*) { setHovered(true); }
void EmptyBrainstormHint::leaveEvent(QEvent*) { setHovered(false); }

void EmptyBrainstormHint::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (onCreate_) onCreate_(event->position());
}

void EmptyBrainstormHint::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.fillRect(rect(), palette.preset.page);

  QFont font = this->font();
  font.setPixelSize(13);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
  const QFontMetricsF metrics(font);
  const double columnWidth = std::max(0.0, width() - 64.0);
  // The box is tall enough not to limit the wrapped text; only the measured height is used below.
  const QRectF textBox =
      metrics.boundingRect(QRectF(0, 0, columnWidth, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, text_);

  // The null test also keeps a zero picture width out of the division below.
  const bool withPicture = showsPictureAt(height()) && !picture_.isNull();
  // pictureWidthFor gives at least 200, so in a narrow widget the column is the limit: at a width
  // of 200 the picture gets 136, leaving 32 on each side.
  const double pictureWidth = std::min(pictureWidthFor(width()), columnWidth);
  const double pictureHeight = withPicture ? pictureWidth * picture_.height() / picture_.width() : 0;
  const double gap = withPicture ? 26 : 0;
  const double columnHeight = pictureHeight + gap + textBox.height();
  double top = (height() - columnHeight) / 2;

  if (withPicture) {
    painter.setOpacity(0.45 + (0.75 - 0.45) * hoverAmount_);
    const QRectF target((width() - pictureWidth) / 2, top, pictureWidth, pictureHeight);
    painter.drawImage(target, tinted(picture_, palette.preset.textMuted));
    // The opacity applies to all later drawing, so without this the text would be faded too.
    painter.setOpacity(1);
    top += pictureHeight + gap;
  }
  painter.setFont(font);
  painter.setPen(lerpColor(palette.preset.textMuted, palette.preset.textSecondary, hoverAmount_));
  painter.drawText(QRectF(32, top, columnWidth, textBox.height()), Qt::AlignHCenter | Qt::TextWordWrap, text_);
}

}  // namespace velmora
