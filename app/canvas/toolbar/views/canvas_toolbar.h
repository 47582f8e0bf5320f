#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "app/core/state_container.h"

namespace velmora {

class ToolbarButton;
class ZoomLabel;

// The row of canvas tools at the canvas's top left: undo and redo, zoom, fit and reset, the pen
// and the layout tools. It keeps no state of its own; the canvas hands in its flags and
// operations at every rebuild.
class CanvasToolbar : public QWidget {
  Q_OBJECT

 public:
  struct Inputs {
    std::function<void()> undo{};
    std::function<void()> redo{};
    bool canUndo = false;
    bool canRedo = false;
    double zoom = 1.0;
    std::function<void()> zoomOut{};
    std::function<void()> zoomIn{};
    std::function<void()> resetZoom{};
    std::function<void()> fitToView{};
    std::function<void()> resetView{};
    bool penOn = false;
    std::function<void()> togglePen{};
    bool spreading = false;
    std::function<void()> spread{};
    bool hasSelection = false;
    std::function<void()> tidy{};
    std::function<void()> optimize{};
  };

  // The buttons in their order, for the canvas's tests and keyboard help.
  enum Button { undoButton, redoButton, zoomOutButton, zoomInButton, fitButton, resetViewButton, penButton,
                spreadButton, tidyButton, optimizeButton, kButtonCount };

  CanvasToolbar(StateContainer& container, Inputs inputs, QWidget* parent = nullptr);

  void setInputs(Inputs inputs);
  ToolbarButton* button(Button which) const { return buttons_[which]; }
  ZoomLabel* zoomLabel() const { return zoomLabel_; }
  // The panel inside the widget, which also holds the room its shadows need.
  QRect panelRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  Inputs inputs_;
  std::vector<ToolbarButton*> buttons_;
  ZoomLabel* zoomLabel_;
};

}  // namespace velmora
