/*
 * Builds the row of buttons, separators and zoom label once, then reuses it: each setInputs stores
 * the new values and refresh pushes them into the existing widgets. Clicks travel the other way,
 * through small wrappers that tolerate an empty operation. The widget is larger than the card it
 * shows, since its margins also hold the shadow, and panelRect takes that room off again. Buttons
 * are found by their enum value, so creation order has to match the enum, while the order on
 * screen comes from the addWidget calls.
 */
#include "app/canvas/toolbar/views/canvas_toolbar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/canvas/toolbar/views/toolbar_button.h"
#include "app/canvas/toolbar/views/toolbar_panel.h"
#include "app/canvas/toolbar/views/zoom_label.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/widgets/panel_shadow.h"

namespace velmora {

namespace {

// 4 px of space, a 1 × 20 line in the border colour, 4 px of space.
class ToolbarSeparator : public QWidget {
 public:
  ToolbarSeparator() { setFixedSize(9, 20); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(4, 0, 1, 20), paletteOf(this).preset.border);
  }
};

// Calls the operation of the current inputs, so the buttons never hold stale callbacks.
std::function<void()> callToolbarInput(const std::function<void()>& operation) {
  // The operation is captured by value, so the returned function stays valid after inputs_ is
  // replaced, even by the operation itself. An empty operation becomes a call that does nothing.
  return [operation] {
    if (operation) operation();
  };
}

}  // namespace

CanvasToolbar::CanvasToolbar(StateContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  const QMargins shadow = shadowExtent(panelShadows(paletteOf(this)));
  auto* row = new QHBoxLayout(this);
  // The shadow's extent lies outside the card and the further 4 px inside it, between the card's
  // edge and the buttons.
  row->setContentsMargins(shadow.left() + 4, shadow.top() + 4, shadow.right() + 4, shadow.bottom() + 4);
  PanelShadow::attachToCards(*this, 8, [this] { return std::vector<QRect>{panelRect()}; });
  row->setSpacing(2);
  // One button per enum value, so the index equals the value. The undo icon is only a placeholder
  // until the refresh at the end of the constructor.
  for (int i = 0; i < kButtonCount; ++i) {
    buttons_.push_back(new ToolbarButton(container, {.icon = icons::undo}));
  }
  buttons_[penButton]->setObjectName("penButton");
  // Unlike the buttons, the label gets its callback only here, so the lambda looks up resetZoom at
  // the moment of the click to reach the latest inputs.
  zoomLabel_ = new ZoomLabel(inputs_.zoom, [this] { callToolbarInput(inputs_.resetZoom)(); });
  row->addWidget(buttons_[undoButton]);
  row->addWidget(buttons_[redoButton]);
  row->addWidget(new ToolbarSeparator);
  row->addWidget(buttons_[zoomOutButton]);
  row->addWidget(zoomLabel_);
  row->addWidget(buttons_[zoomInButton]);
  row->addWidget(new ToolbarSeparator);
  row->addWidget(buttons_[fitButton]);
  row->addWidget(buttons_[resetViewButton]);
  row->addWidget(new ToolbarSeparator);
  row->addWidget(buttons_[penButton]);
  row->addWidget(new ToolbarSeparator);
  row->addWidget(buttons_[spreadButton]);
  row->addWidget(buttons_[tidyButton]);
  row->addWidget(buttons_[optimizeButton]);
  // This repaints the card and its border; the buttons listen to the theme themselves.
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, qOverload<>(&QWidget::update));
  // Has to come last, as it writes to every button and to the zoom label.
  refresh();
}

void CanvasToolbar::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  refresh();
}

void CanvasToolbar::refresh() {
  const Inputs& in = inputs_;
  const bool spreading = in.spreading;
  // Spread and tidy wait while a spread runs: a second layout pass would fight the first.
  const auto unlessSpreading = [this](std::function<void()> Inputs::*operation) {
    return [this, operation] {
      if (!inputs_.spreading) callToolbarInput(inputs_.*operation)();
    };
  };
  // These lists are positional: icon, onPress, label, enabled, shortcutId, active. Reordering the
  // fields of ToolbarButton::Inputs would silently change their meaning or stop the build.
  buttons_[undoButton]->setInputs({icons::undo, callToolbarInput(in.undo), "Undo", in.canUndo, "brainstorm.undo"});
  buttons_[redoButton]->setInputs({icons::redo, callToolbarInput(in.redo), "Redo", in.canRedo, "brainstorm.redo"});
  buttons_[zoomOutButton]->setInputs({icons::zoomOut, callToolbarInput(in.zoomOut), "Zoom out", true, "brainstorm.zoomOut"});
  buttons_[zoomInButton]->setInputs({icons::zoomIn, callToolbarInput(in.zoomIn), "Zoom in", true, "brainstorm.zoomIn"});
  buttons_[fitButton]->setInputs({icons::fitView, callToolbarInput(in.fitToView), "Fit to view", true, "brainstorm.fit"});
  buttons_[resetViewButton]->setInputs(
      {icons::resetView, callToolbarInput(in.resetView), "Reset view", true, "brainstorm.resetView"});
  // Without a shortcut id the tooltip is the label alone, which is why the Esc hint is part of the
  // text. The last value highlights the button while the pen is on.
  buttons_[penButton]->setInputs({icons::pen, callToolbarInput(in.togglePen),
                                  in.penOn ? "Pen on — draw on the canvas (Esc to stop)"
                                           : "Pen — draw a shape and it gets cleaned up",
                                  true, std::nullopt, in.penOn});
  buttons_[spreadButton]->setInputs({spreading ? icons::busy : icons::spread, unlessSpreading(&Inputs::spread),
                                     spreading ? "Spreading…" : "Resolve overlaps", true, "brainstorm.spread"});
  // Enabled follows the selection alone, and the label of the disabled state tells the user what
  // to select.
  buttons_[tidyButton]->setInputs({icons::tidy, unlessSpreading(&Inputs::tidy),
                                   in.hasSelection ? "Tidy up selection"
                                                   : "Tidy up – select nodes first (one node = whole branch)",
                                   in.hasSelection, "brainstorm.tidy"});
  buttons_[optimizeButton]->setInputs({icons::optimizeConnections, callToolbarInput(in.optimize),
                                       "Optimize connections", true, "brainstorm.optimizeConnections"});
  zoomLabel_->setZoom(in.zoom);
}

// Only the shadow's room is removed; the 4 px of inner padding stays part of the card. With 10 px
// of shadow on each side, a 500 × 60 widget has a 480 × 40 card at (10, 10).
QRect CanvasToolbar::panelRect() const { return rect().marginsRemoved(shadowExtent(panelShadows(paletteOf(this)))); }

void CanvasToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintToolbarPanel(painter, *this);
}

}  // namespace velmora
