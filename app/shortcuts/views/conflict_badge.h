#pragma once

#include <QWidget>

namespace velmora {

// "Assigned twice" with a warning sign, on an amber tint.
class ConflictBadge : public QWidget {
  Q_OBJECT

 public:
  explicit ConflictBadge(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
