#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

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
  // Gives `box` its shadows for corners of `radius`; they live as long as the box.
  static PanelShadow* attach(QWidget& box, qreal radius);
  // The shadow of `box`, if it has one.
  static PanelShadow* of(const QWidget& box);

  ~PanelShadow() override;

  // The widget that paints the shadows, once the box has a parent; for tests and screens.
  QWidget* painterWidget() const { return painter_; }
  // The box's rectangle inside the painting widget.
  QRect boxRect() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PanelShadow(QWidget& box, qreal radius);
  void place();

  QWidget* box_;
  qreal radius_;
  QPointer<QWidget> painter_;
};

}  // namespace velmora
