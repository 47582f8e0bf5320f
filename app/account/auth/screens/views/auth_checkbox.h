#pragma once

#include <QWidget>

#include "app/ui/widgets/animated_value.h"

namespace velmora {

// A small rounded box, filled with the accent and a white check mark when ticked. It only shows
// its value; the row around it takes the taps.
class AuthCheckbox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTransitionMs = 120;

  explicit AuthCheckbox(bool checked, QWidget* parent = nullptr);

  bool isChecked() const { return checked_; }
  // Glides to the new look over the transition.
  void setChecked(bool checked);
  QSize sizeHint() const override { return {15, 15}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool checked_;
  AnimatedValue<qreal> tick_;
};

}  // namespace velmora
