/*
 * Paints a one-line row with an icon, an elided label and an optional child widget at the right,
 * and turns clicks and keys into the callbacks held in its content. The label depends on the
 * child: placeTrailing positions it, labelRect reads that position to find where the text must
 * end, and shownLabel elides to the resulting width. Resizes and layout requests therefore place
 * the child again before the next paint. Painting works from the current content, hover and fade
 * state, so new content needs no more than an update.
 */
#include "app/ui/widgets/sidebar_row.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "app/core/held_call.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {
namespace {

constexpr int kSidebarRowLeftPadding = 10;
constexpr int kSidebarRowRightPadding = 8;
constexpr int kSidebarRowIconSize = 15;
constexpr int kSidebarRowIconGap = 9;
constexpr qreal kSidebarRowRadius = 7;
constexpr qreal kSidebarRowFadedOpacity = 0.35;

QFont sidebarRowFont() { return themeFont(FontFace::body, 400, 13); }

QColor sidebarSelectionTint(const ThemePalette& palette) {
  QColor tint = resolveAccentColor(palette);
  tint.setAlpha(31);  // 0.12 of the accent
  return tint;
}

}  // namespace

SidebarRow::SidebarRow(Content content, QWidget* trailing, QWidget* parent)
    : HoverAwareWidget(parent), content_(std::move(content)), trailing_(trailing) {
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(kBoxHeight + kGapBelow);
  setAccessibleName(content_.label);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  if (trailing_) {
    trailing_->setParent(this);
    // Changing the parent hides a widget, so it has to be shown again explicitly.
    trailing_->show();
  }
  // The tap may rebuild the list that holds this row: nothing of the row is touched after it.
  activateByKeys(this, [this] { callHeld(content_.onTap); });
}

QSize SidebarRow::sizeHint() const { return {240, kBoxHeight + kGapBelow}; }
// The zero minimum width lets a narrow parent shrink the row; the label is then elided further.
QSize SidebarRow::minimumSizeHint() const { return {0, kBoxHeight + kGapBelow}; }

void SidebarRow::setContent(Content content) {
  content_ = std::move(content);
  setAccessibleName(content_.label);
  update();
}

void SidebarRow::setFaded(bool faded) {
  if (faded_ == faded) return;
  faded_ = faded;
  update();
}

QRect SidebarRow::labelRect() const {
  // With no indent the label starts at 10 + 15 + 9 = 34; an indent shifts the icon and the label
  // alike.
  const int left = static_cast<int>(content_.indent) + kSidebarRowLeftPadding + kSidebarRowIconSize + kSidebarRowIconGap;
  int right = width() - kSidebarRowRightPadding;
  // isHidden is true only for a view hidden itself, not for one whose row is not on screen yet, so
  // the label is measured correctly before the first show.
  if (trailing_ && !trailing_->isHidden()) right = trailing_->x();
  // In a row narrower than its paddings the right end falls left of the start; the width then
  // becomes 0 instead of negative.
  return QRect(left, 0, std::max(0, right - left), kBoxHeight);
}

QString SidebarRow::shownLabel() const {
  return QFontMetrics(sidebarRowFont()).elidedText(content_.label, Qt::ElideRight, labelRect().width());
}

void SidebarRow::placeTrailing() {
  if (!trailing_) return;
  // A plain widget without a layout has no valid size hint, so its current size is used.
  const QSize hint = trailing_->sizeHint().isValid() ? trailing_->sizeHint() : trailing_->size();
  const QSize size = hint.boundedTo(QSize(width(), kBoxHeight));
  // Aligned to the right and centred in the box without the gap: a 20 by 20 view in a row 240 wide
  // lands at x = 240 - 8 - 20 = 212, y = (34 - 20) / 2 = 7.
  trailing_->setGeometry(width() - kSidebarRowRightPadding - size.width(), (kBoxHeight - size.height()) / 2, size.width(),
                         size.height());
}

void SidebarRow::resizeEvent(QResizeEvent*) { placeTrailing(); }

void SidebarRow::setSelfShowingTrailing(QWidget* trailing) {
  trailing_ = trailing;
  // Setting the parent would hide a view that is already a child, so it is skipped to keep the
  // visibility the view chose.
  if (trailing_ && trailing_->parentWidget() != this) trailing_->setParent(this);
  placeTrailing();
  update();
}

bool SidebarRow::event(QEvent* event) {
  // A trailing view that changed its size or showed or hid itself: the label's end moves.
  if (event->type() == QEvent::LayoutRequest) {
    placeTrailing();
    update();
  }
  return HoverAwareWidget::event(event);
}

void SidebarRow::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Set before anything is drawn, so background, icon and label fade together; the trailing view
  // paints itself and keeps its full opacity.
  if (faded_) painter.setOpacity(kSidebarRowFadedOpacity);

  // A default QColor is invalid, which stands for no background here. Selection is checked first
  // and so wins over hover.
  QColor background;
  if (content_.selected) {
    background = sidebarSelectionTint(palette);
  } else if (isHovered()) {
    background = palette.preset.raisedStrong;
  }
  if (background.isValid()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(0, 0, width(), kBoxHeight), kSidebarRowRadius, kSidebarRowRadius);
  }

  const QColor iconColor = content_.selected ? accent : isHovered() ? palette.preset.text : palette.preset.textSecondary;
  const QColor labelColor = content_.selected || isHovered() ? palette.preset.text : palette.preset.textSecondary;
  const qreal iconLeft = content_.indent + kSidebarRowLeftPadding;
  drawIcon(painter, QRectF(iconLeft, (kBoxHeight - kSidebarRowIconSize) / 2.0, kSidebarRowIconSize, kSidebarRowIconSize),
           content_.icon, iconColor, kSidebarRowIconSize);
  painter.setFont(sidebarRowFont());
  painter.setPen(labelColor);
  painter.drawText(labelRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownLabel());
}

void SidebarRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    // The context menu opens on the press, while a tap waits for the release.
    callHeld(content_.onContextMenu, event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  pressed_ = true;
}

void SidebarRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A tap needs both the press and the release on the row; dragging off before letting go cancels
  // it.
  const bool tapped = pressed_ && rect().contains(event->position().toPoint());
  // Cleared before the callback runs, since the row may no longer exist afterwards.
  pressed_ = false;
  // The tap may rebuild the list that holds this row: nothing of the row is touched after it.
  if (tapped) callHeld(content_.onTap);
}

}  // namespace velmora
