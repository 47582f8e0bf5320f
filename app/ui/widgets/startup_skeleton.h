#pragma once

#include <QWidget>

namespace velmora {

class DecoratedBox;

// One board column of the start-up outline: at most 280 px wide, a heading bar and three cards.
class BoardColumnSkeleton : public QWidget {
  Q_OBJECT

 public:
  explicit BoardColumnSkeleton(QWidget* parent = nullptr);
};

// The grey outline of the application shown while the sign-in state is still being checked:
// top bar, sidebar rail and three board columns, all pulsing softly.
class StartupSkeleton : public QWidget {
  Q_OBJECT

 public:
  explicit StartupSkeleton(QWidget* parent = nullptr);

  DecoratedBox* rail() const { return rail_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* body_;
  DecoratedBox* rail_;
};

}  // namespace velmora
