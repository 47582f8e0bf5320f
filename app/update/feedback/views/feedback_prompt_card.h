#pragma once

#include <QWidget>

#include "app/core/state_container.h"

namespace velmora {

// The once-only corner card that asks how the program is working out. It shows only while the
// prompt is due and no update is under way (the ready card uses the same corner).
class FeedbackPromptCard : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 320;
  static constexpr int kRadius = 12;

  explicit FeedbackPromptCard(StateContainer& container, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void build();
  void refresh();

  StateContainer& container_;
  Subscription promptSubscription_;
  Subscription phaseSubscription_;
};

}  // namespace velmora
