#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace velmora {

// One layer of the sidebar box: a box of a fixed size whose child fades in over 140 ms when the
// layer becomes visible and out when it stops being so. A layer that is not visible lets no
// pointer through to its child; once faded out the child is hidden, but it stays built, so
// whatever it holds (a typed search text) is there when it shows again.
class SidebarLayerFade : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFadeMs = 140;

  SidebarLayerFade(QWidget* child, QSize size, bool visible, QWidget* parent = nullptr);

  void setLayerVisible(bool visible);
  bool isLayerVisible() const { return visible_; }
  void setLayerSize(QSize size);
  QWidget* child() const { return child_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyOpacity(qreal opacity);

  QWidget* child_;
  QGraphicsOpacityEffect* effect_;
  QVariantAnimation* fade_;
  bool visible_;
};

}  // namespace velmora
