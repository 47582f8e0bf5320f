#pragma once

#include <QDialog>
#include <QMenu>
#include <QWidget>

#include "app/core/state_container.h"

namespace velmora {

struct ThemePalette;

// The New button of the top bar: a plus, with "New" beside it when showLabel is set. Without
// the edit right in the active space it is an empty 0 × 0 box: viewers create nothing.
class NewMenuButton : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 34;

  NewMenuButton(StateContainer& container, bool showLabel, QWidget* parent = nullptr);

  void setShowLabel(bool showLabel);
  bool showLabel() const { return showLabel_; }
  bool isShown() const { return canEdit_; }
  int horizontalPadding() const { return showLabel_ ? 14 : 9; }

  QSize sizeHint() const override;

 signals:
  // The size changed (the label or the edit right): the bar lays itself out again.
  void sizeChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void applySize();

  StateContainer& container_;
  bool showLabel_;
  bool canEdit_ = false;
  Subscription canEditSubscription_;
};

// Opens the New menu 6 px under the button's bottom-left corner and carries out the choice when
// one is made while the button still exists. Gives the open menu, or none when the button has no
// box to anchor to.
QMenu* openNewMenu(QWidget* button, StateContainer& container, const ThemePalette& palette);

}  // namespace velmora
