#pragma once

#include <QWidget>

namespace velmora {

// A view that changes its look while the pointer is over it: the flag is set when the pointer
// enters and cleared when it leaves (or found gone once a menu or dialog closes), and each
// change repaints the view.
class HoverAwareWidget : public QWidget {
  Q_OBJECT

 public:
  explicit HoverAwareWidget(QWidget* parent = nullptr);

  bool isHovered() const { return hovered_; }
  // Clears the hover of every view the pointer is no longer over; runs after a menu or dialog closes,
  // since a menu or dialog that had the pointer sends the view under it no leave event.
  static void recheckHovers();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Called after the flag changed; the default repaints.
  virtual void hoverChanged();

 private:
  void setHoverFlag(bool hovered);
  bool hovered_ = false;
};

}  // namespace velmora
