#pragma once

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"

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
// Only which picker is open is its own; the canvas hands in the rest at every rebuild.
class QuickStyleBar : public QWidget {
  Q_OBJECT

 public:
  enum class Picker { none, fill, border };
  static constexpr int kGap = 6;

  using NodeChange = std::function<MindMapNode(const MindMapNode&)>;
  struct Inputs {
    std::vector<MindMapNode> styledNodes{};
    std::function<void(const NodeChange&)> onApplyStyle{};
    std::function<void()> onStyleDelete{};
    std::function<void(std::optional<StylePreview>)> onStylePreview{};
    bool showBelow = false;
  };

  QuickStyleBar(StateContainer& container, Inputs inputs, QWidget* parent = nullptr);

  void setInputs(Inputs inputs);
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

 private:
  void refresh();
  void relayout();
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
};

}  // namespace velmora
