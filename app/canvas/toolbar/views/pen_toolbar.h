#pragma once

#include <cstdint>
#include <functional>

#include <QWidget>

#include "app/core/state_container.h"

class QLabel;
class QSlider;

namespace velmora {

class ColorButton;
class ToolbarButton;

// A thin vertical line between the groups of the pen toolbar: 1 × 18 px with 7 px on each side.
class PenToolbarDivider : public QWidget {
 public:
  explicit PenToolbarDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The pen's tools while the pen is on: its colour, its line width (1 to 16) and the eraser. It
// keeps no state of its own; the canvas hands in the values and the callbacks at every rebuild.
class PenToolbar : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kMinWidth = 1;
  static constexpr double kMaxWidth = 16;
  // The slider is an integer one: this many steps per unit make it move without visible steps.
  static constexpr int kSliderSteps = 100;

  struct Inputs {
    std::int64_t color = 0xFFFFFFFFLL;
    double width = 3;
    bool eraserOn = false;
    std::function<void(std::int64_t)> onColor{};
    std::function<void(double)> onWidth{};
    std::function<void()> onEraser{};
  };

  PenToolbar(StateContainer& container, Inputs inputs, QWidget* parent = nullptr);

  void setInputs(Inputs inputs);
  const Inputs& inputs() const { return inputs_; }
  ColorButton* colorButton() const { return colorButton_; }
  QSlider* widthSlider() const { return widthSlider_; }
  QLabel* widthText() const { return widthText_; }
  ToolbarButton* eraserButton() const { return eraserButton_; }
  // The card without its shadow, in the toolbar's coordinates.
  QRect panelRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  Inputs inputs_;
  ColorButton* colorButton_;
  QSlider* widthSlider_;
  QLabel* widthText_;
  ToolbarButton* eraserButton_;
  bool refreshing_ = false;
};

}  // namespace velmora
