#pragma once

#include <QStringList>
#include <QWidget>

#include "app/ui/widgets/animated_value.h"

namespace velmora {

class DropPlaceholder;

// The space in front of a tile (or after the last one) that opens into the drop placeholder. Its
// height glides over 180 ms, anchored at its top; what does not fit yet is clipped.
class DropGap : public QWidget {
  Q_OBJECT

 public:
  explicit DropGap(QWidget* parent = nullptr);

  void setOpen(bool open, const QStringList& titles);
  bool isOpen() const { return open_; }
  DropPlaceholder* placeholder() const { return placeholder_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool open_ = false;
  DropPlaceholder* placeholder_;
  AnimatedValue<qreal> openness_;
};

}  // namespace velmora
