#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <functional>

namespace velmora {

// A colour that glides to each new target over 200 ms and asks its owner to repaint.
class ColorTransition {
 public:
  explicit ColorTransition(std::function<void()> repaint, QColor initial = Qt::transparent);

  void setTarget(const QColor& target);
  QColor current() const { return current_; }
  QColor target() const { return target_; }

 private:
  QVariantAnimation animation_;
  QColor from_;
  QColor current_;
  QColor target_;
};

}  // namespace velmora
