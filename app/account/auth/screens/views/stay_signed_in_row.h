#pragma once

#include <QWidget>
#include <functional>

namespace velmora {

class AuthCheckbox;

// "Stay signed in" with its box; the whole row is one tap target that reports the flipped value.
class StaySignedInRow : public QWidget {
  Q_OBJECT

 public:
  StaySignedInRow(bool checked, std::function<void(bool)> changed, QWidget* parent = nullptr);

  AuthCheckbox* box() const { return box_; }
  void setChecked(bool checked);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  AuthCheckbox* box_;
  std::function<void(bool)> changed_;
};

}  // namespace velmora
