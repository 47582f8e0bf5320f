#pragma once

#include <QWidget>

namespace velmora {

// What the canvas area shows while files are dragged over it: an accent tint with a frame and
// "Drop image here". It only draws; the pointer passes through.
class DropOverlay : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kText = "Drop image here";

  explicit DropOverlay(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
