#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <vector>

class QWidget;

namespace velmora {

// The panel shadows of a floating box (a dialog on its barrier, a popover), painted just below
// the box by a widget of their own on whatever holds it. So the box keeps its exact geometry,
// presses beside it still reach the barrier, and its content need not leave room for them.
// The shadow follows the box's position, size, visibility and parent, and the theme: on dark
// presets it paints nothing.
class PanelShadow : public QObject {
  Q_OBJECT

 public:
  // The cards a box holds, in its own coordinates.
  using Cards = std::function<std::vector<QRect>()>;

  // Gives `box` its shadows for corners of `radius`; they live as long as the box.
  static PanelShadow* attach(QWidget& box, qreal radius);
  // For a box that holds its cards with room around them (a floating panel on the canvas): the
  // shadows are painted round the cards, and the box is masked to them, so presses, hover and
  // the wheel beside a card reach whatever lies beneath the box.
  static PanelShadow* attachToCards(QWidget& box, qreal radius, Cards cards);
  // The shadow of `box`, if it has one.
  static PanelShadow* of(const QWidget& box);

  ~PanelShadow() override;

  // The widget that paints the shadows, once the box has a parent; for tests and screens.
  QWidget* painterWidget() const { return painter_; }
  // The box's rectangle (its first card's) inside the painting widget.
  QRect boxRect() const;
  // Places the shadows and the mask again, for cards that moved inside a box that did not.
  void refresh() { place(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PanelShadow(QWidget& box, qreal radius, Cards cards);
  void place();

  QWidget* box_;
  qreal radius_;
  Cards cards_;
  QPointer<QWidget> painter_;
};

}  // namespace velmora
