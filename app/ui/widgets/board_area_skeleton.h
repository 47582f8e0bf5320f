#pragma once

#include <QWidget>

namespace velmora {

// The outline of a board shown while no board is selected: three column cards with 3, 2 and 2
// card placeholders, starting `leftInset` px from the left.
class BoardAreaSkeleton : public QWidget {
  Q_OBJECT

 public:
  explicit BoardAreaSkeleton(qreal leftInset = 80, QWidget* parent = nullptr);
};

}  // namespace velmora
