#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "app/core/state_container.h"

namespace velmora {

// The width of `count` overlapping dots: each one 6 px right of the previous, 9 px wide.
int peerDotsWidth(int count);

// Up to three overlapping coloured dots for the other members of the active team space who
// have an item open (one per member, whatever number of clients they use), with all their first
// names as a tooltip once the pointer has rested on the dots. With nobody there, in the personal
// space or without an active space it is hidden, so it takes no room in a layout.
class PeerDots : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxDots = 3;
  static constexpr int kDotSize = 9;
  static constexpr int kDotStep = 6;
  static constexpr int kRing = 2;
  static constexpr int kTooltipDelayMs = 400;

  // Made inside its host; its visibility is its own.
  PeerDots(StateContainer& container, std::string itemId, QWidget* parent);

  const std::string& itemId() const { return itemId_; }
  void setItemId(std::string itemId);
  // A host that puts something else in the dots' place meanwhile (a row's hover menu). Hosts
  // that place the dots by hand place them again on their LayoutRequest.
  void setHeldBack(bool heldBack);

  const std::vector<QColor>& dotColors() const { return colors_; }
  // The first names of every member on the item, in the presence state's order.
  const QStringList& names() const { return names_; }
  QString tooltipText() const { return names_.join(", "); }
  // The rest that shows the tooltip; tests run it instead of waiting.
  QTimer* restTimer() const { return restTimer_; }
  QSize sizeHint() const override;

  void refresh();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void applyVisibility();
  void showTooltip();

  StateContainer& container_;
  std::string itemId_;
  std::vector<QColor> colors_;
  QStringList names_;
  bool heldBack_ = false;
  QTimer* restTimer_;
  std::vector<Subscription> watches_;
};

}  // namespace velmora
