#pragma once

#include <QWidget>

namespace velmora {

// The 16 px round mark of a theme tile: an accent disc with a centred dot when selected, else
// an empty ring.
class SelectionDot : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 16;

  explicit SelectionDot(bool selected, QWidget* parent = nullptr);

  bool isSelected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool selected_;
};

}  // namespace velmora
