#pragma once

#include <QWidget>

namespace velmora {

// The upright line between two groups of the node inspector, with room on both sides.
class InspectorDivider : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSpace = 12;
  static constexpr int kHeight = 40;

  explicit InspectorDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
