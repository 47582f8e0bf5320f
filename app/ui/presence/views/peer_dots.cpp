/*
 * Shows who else has an item open as a small stack of coloured dots. A change in presence or in
 * the active space, or a new item id, leads to refresh(), which rebuilds colours and names
 * together, fixes the widget's size from them and then settles its visibility. Painting and the
 * tooltip just read those two lists. The tooltip hangs on a single-shot timer that entering and
 * moving start and leaving stops.
 */
#include "app/ui/presence/views/peer_dots.h"

#include <QCursor>
#include <QEnterEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <optional>

#include "app/model/colours/member_color.h"
#include "app/model/members/mention_rules.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/presence/presence_provider.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

// The last dot counts in full and those before it by their step: 3 dots take 2 * 6 + 9 = 21 px.
// Without the guard, 0 dots would still take 3 px.
int peerDotsWidth(int count) { return count <= 0 ? 0 : (count - 1) * PeerDots::kDotStep + PeerDots::kDotSize; }

PeerDots::PeerDots(StateContainer& container, std::string itemId, QWidget* parent)
    : QWidget(parent), container_(container), itemId_(std::move(itemId)), restTimer_(new QTimer(this)) {
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, Qt sends move events just while a button is held, and mouseMoveEvent() could
  // not restart the rest time.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  restTimer_->setSingleShot(true);
  restTimer_->setInterval(kTooltipDelayMs);
  connect(restTimer_, &QTimer::timeout, this, [this] { showTooltip(); });
  auto again = [this](const auto&) { refresh(); };
  watches_.push_back(container_.listen(presenceProvider, again));
  watches_.push_back(container_.listen(activeSpaceProvider, again));
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { update(); });
  refresh();
}

void PeerDots::setItemId(std::string itemId) {
  if (itemId == itemId_) return;
  itemId_ = std::move(itemId);
  refresh();
}

void PeerDots::setHeldBack(bool heldBack) {
  if (heldBack == heldBack_) return;
  heldBack_ = heldBack;
  applyVisibility();
}

QSize PeerDots::sizeHint() const { return {peerDotsWidth(static_cast<int>(colors_.size())), kDotSize}; }

void PeerDots::refresh() {
  std::vector<QColor> colors;
  QStringList names;
  const std::optional<Space>& space = container_.read(activeSpaceProvider);
  if (space && !space->isPersonal() && space->remoteId()) {
    for (const PeerPresence& peer :
         distinctPeersOnDocument(container_.read(presenceProvider), *space->remoteId(), itemId_)) {
      // The colours stop at three while the names go on: five peers give three dots and five names
      // in the tooltip.
      if (colors.size() < kMaxDots) colors.push_back(memberColor(*space, peer.userId));
      names << firstNameWord(QString::fromStdString(peer.name));
    }
  }
  colors_ = std::move(colors);
  names_ = std::move(names);
  // sizeHint() counts colors_, so the new list has to be in place before this.
  setFixedSize(sizeHint());
  applyVisibility();
  if (QToolTip::isVisible() && underMouse()) showTooltip();
  update();
}

void PeerDots::applyVisibility() {
  // Without a parent, showing would open a window; the parent change applies it.
  if (parentWidget()) setVisible(!colors_.empty() && !heldBack_);
}

bool PeerDots::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) applyVisibility();
  // The tooltip follows its own rest time, not the style's.
  if (event->type() == QEvent::ToolTip) return true;
  return QWidget::event(event);
}

void PeerDots::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ring = paletteOf(this).preset.surface;
  // The first dot lies on top, so later ones are painted first.
  for (int i = static_cast<int>(colors_.size()) - 1; i >= 0; --i) {
    // Each dot is a 9 px disc in the surface colour with a 5 px coloured disc inside it. The 2 px
    // rim separates it from the dot it overlaps.
    const QRectF dot(i * kDotStep, 0, kDotSize, kDotSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    painter.drawEllipse(dot);
    painter.setBrush(colors_[static_cast<std::size_t>(i)]);
    painter.drawEllipse(dot.adjusted(kRing, kRing, -kRing, -kRing));
  }
}

void PeerDots::enterEvent(QEnterEvent* event) {
  restTimer_->start();
  QWidget::enterEvent(event);
}

void PeerDots::leaveEvent(QEvent* event) {
  restTimer_->stop();
  QToolTip::hideText();
  QWidget::leaveEvent(event);
}

void PeerDots::mouseMoveEvent(QMouseEvent* event) {
  // Each move starts the 400 ms again, so the tooltip waits until the pointer is still.
  if (!QToolTip::isVisible()) restTimer_->start();
  QWidget::mouseMoveEvent(event);
}

void PeerDots::showTooltip() {
  if (names_.isEmpty()) return;
  QToolTip::showText(QCursor::pos(), tooltipText(), this, rect());
}

}  // namespace velmora
