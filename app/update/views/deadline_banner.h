#pragma once

#include <QWidget>

namespace velmora {

// The strip that counts the days until this version stops working. Under a week it stands out
// on an accent tint; otherwise it stays on the surface in muted colours. It cannot be dismissed.
class DeadlineBanner : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStrongBelowDays = 8;

  explicit DeadlineBanner(int daysLeft, QWidget* parent = nullptr);

  bool isStrong() const { return daysLeft_ < kStrongBelowDays; }
  static QString text(int daysLeft);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int daysLeft_;
};

}  // namespace velmora
