/*
 * Places the toolbar from one value, left_, the current left edge of its panel. A sidebar change
 * starts an animation whose steps write left_ and call place(), which also emits leftChanged.
 */
#include "app/canvas/screen/views/canvas_toolbar_dock.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/data/providers/shell_state_providers.h"

namespace velmora {

namespace {

double toolbarLeftFor(bool sidebarOpen) {
  return sidebarOpen ? CanvasToolbarDock::kLeftBesideSidebar : CanvasToolbarDock::kLeft;
}

}  // namespace

// inputs_ is declared before toolbar_, so it is ready when the toolbar's first inputs are taken;
// the source is therefore called during construction.
CanvasToolbarDock::CanvasToolbarDock(StateContainer& container, QWidget* area, InputsSource inputs)
    : QObject(area),
      inputs_(std::move(inputs)),
      toolbar_(new CanvasToolbar(container, inputs_ ? inputs_() : CanvasToolbar::Inputs{}, area)),
      move_(new QVariantAnimation(this)),
      left_(toolbarLeftFor(container.read(sidebarOpenProvider))) {
  toolbar_->setObjectName("canvasToolbar");
  move_->setDuration(kMoveMs);
  // Ease out: the toolbar leaves at once and settles softly beside the panel.
  QEasingCurve easeOut(QEasingCurve::BezierSpline);
  easeOut.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1), QPointF(1, 1));
  move_->setEasingCurve(easeOut);
  connect(move_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    left_ = value.toDouble();
    place();
  });
  subscriptions_.push_back(container.listen(sidebarOpenProvider, [this](bool open) { sidebarChanged(open); }));
  subscriptions_.push_back(container.listen(canvasUndoProvider, [this](const CanvasUndoSteps&) { refresh(); }));
  place();
  toolbar_->show();
  toolbar_->raise();
}

CanvasToolbarDock::~CanvasToolbarDock() {
  subscriptions_.clear();
  move_->stop();
}

void CanvasToolbarDock::refresh() {
  if (inputs_) toolbar_->setInputs(inputs_());
  place();
}

void CanvasToolbarDock::place() {
  toolbar_->resize(toolbar_->sizeHint());
  // The panel sits at an offset inside the widget, which is subtracted: with the panel at (12, 12)
  // and left_ at 80, the widget moves to (68, 4) and the panel shows at (80, 16).
  const QPoint panel = toolbar_->panelRect().topLeft();
  toolbar_->move(qRound(left_) - panel.x(), kTop - panel.y());
  emit leftChanged(left_);
}

void CanvasToolbarDock::sidebarChanged(bool open) {
  const double goal = toolbarLeftFor(open);
  // Stopping leaves left_ at the last step, so a glide reversed at 200 runs from there back to 80,
  // again over the full kMoveMs.
  move_->stop();
  if (goal == left_) return;
  move_->setStartValue(left_);
  move_->setEndValue(goal);
  move_->start();
}

}  // namespace velmora
