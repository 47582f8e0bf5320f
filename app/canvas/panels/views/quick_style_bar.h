#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"
#include "app/ui/widgets/animated_value.h"

namespace velmora {

class ColorPicker;

// A colour shown on the selected nodes before it is picked: for their fill or their border.
struct StylePreview {
  bool fill = false;
  std::int64_t colorIndex = 0;
  friend bool operator==(const StylePreview&, const StylePreview&) = default;
};

// The small bar beside the selected nodes: their fill and border colours and their deletion.
// Resting on a colour of its picker previews it; a pick changes every selected node at once.
// Only which picker is open is its own; the canvas hands in the rest at every rebuild. The column
// glides to each new size, held at the point that stands on the anchor, so opening a picker
// unrolls it away from the selection instead of pushing the bar.
class QuickStyleBar : public QWidget {
  Q_OBJECT

 public:
  enum class Picker { none, fill, border };
  static constexpr int kGap = 6;
  static constexpr int kResizeMs = 160;
  static constexpr int kDeleteTooltipDelayMs = 400;

  using NodeChange = std::function<MindMapNode(const MindMapNode&)>;
  struct Inputs {
    std::vector<MindMapNode> styledNodes{};
    std::function<void(const NodeChange&)> onApplyStyle{};
    std::function<void()> onStyleDelete{};
    std::function<void(std::optional<StylePreview>)> onStylePreview{};
    bool showBelow = false;
  };

  QuickStyleBar(StateContainer& container, Inputs inputs, QWidget* parent = nullptr);
  ~QuickStyleBar() override;
  QuickStyleBar(const QuickStyleBar&) = delete;
  QuickStyleBar& operator=(const QuickStyleBar&) = delete;

  void setInputs(Inputs inputs);
  // Where the anchor point stands in the parent; the column keeps it there while it changes size.
  void setAnchor(QPoint anchorInParent);
  bool isResizing() const { return shownSize_.isRunning(); }
  Picker openPicker() const { return openPicker_; }
  // The point of the widget that stands on the anchor: the column's bottom centre above the
  // selection, its top centre below it.
  QPoint anchorPoint() const;
  QWidget* fillSwatch() const { return fillSwatch_; }
  QWidget* borderSwatch() const { return borderSwatch_; }
  QWidget* deleteButton() const { return deleteButton_; }
  QWidget* barPanel() const { return bar_; }
  ColorPicker* picker() const { return picker_; }

  // Opens the picker of that kind, or closes it when it is the open one.
  void togglePicker(Picker kind);

 protected:
  bool event(QEvent* event) override;

 private:
  void refresh();
  void relayout();
  void placeColumn();
  void placeShadows();
  std::int64_t valueOf(Picker kind) const;

  StateContainer& container_;
  Inputs inputs_;
  Picker openPicker_ = Picker::none;
  QWidget* bar_;
  QWidget* fillSwatch_;
  QWidget* borderSwatch_;
  QWidget* deleteButton_;
  QWidget* pickerPanel_;
  ColorPicker* picker_ = nullptr;
  // The column's settled size and where its panels stand in it; the shown size glides towards it.
  QSize columnSize_;
  QRect barGeometry_;
  QRect pickerGeometry_;
  std::optional<QPoint> anchor_;
  AnimatedValue<QSizeF> shownSize_;
  // A sibling beneath the column (the shadows reach beyond it); none without a parent.
  QPointer<QWidget> shadowLayer_;
};

}  // namespace velmora
