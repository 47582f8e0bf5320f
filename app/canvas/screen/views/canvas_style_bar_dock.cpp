/*
 * Decides from the selection, the view and the running gestures whether a quick style bar exists,
 * and creates, updates or removes it to match. refresh() keeps copies of the displayed nodes that
 * are selected; rebuild() works from those copies, so it can also run by itself when the live
 * boxes or the view change.
 */
#include "app/canvas/screen/views/canvas_style_bar_dock.h"

#include <QTimer>
#include <QWidget>

#include "app/canvas/panels/quick_style_placement.h"
#include "app/canvas/panels/views/quick_style_bar.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_tool_actions.h"

namespace velmora {

CanvasStyleBarDock::CanvasStyleBarDock(StateContainer& container, BrainstormCanvasState& state, QWidget* area,
                                       DeleteSelection deleteSelection)
    : QObject(area), container_(container), state_(state), area_(area), deleteSelection_(std::move(deleteSelection)) {
  state_.pointer().liveNodeRects().addListener([this](const auto&) { rebuild(); });
}

void CanvasStyleBarDock::refresh(const std::vector<MindMapNode>& displayed, bool brainstormShown) {
  // Every change of the selection comes with a refresh, so the selected ones are all it keeps.
  displayed_.clear();
  for (const MindMapNode& node : displayed) {
    if (state_.selection().ids().contains(node.id())) displayed_.push_back(node);
  }
  brainstormShown_ = brainstormShown;
  rebuild();
}

void CanvasStyleBarDock::rebuild() {
  std::vector<MindMapNode> selected;
  if (brainstormShown_) {
    for (const MindMapNode& node : displayed_) {
      // The selection is read again because rebuild() also runs between refreshes: a node
      // deselected since then drops out, while a newly selected one appears only after the next
      // refresh().
      if (state_.selection().ids().contains(node.id())) selected.push_back(node);
    }
  }
  const std::optional<QuickStylePlacement> placement =
      placeQuickStyleBar(selected, state_.view().scale(), state_.view().offset());
  const bool shown = placement && !state_.linkDrag().active() && state_.pointer().liveNodeRects().value().empty();
  if (!shown) {
    if (bar_) {
      bar_->hide();
      // Deferred deletion lets a callback of the bar that led here return first. Clearing the
      // pointer at once makes a rebuild before that deletion create a new bar instead of reusing
      // the hidden one.
      bar_->deleteLater();
      bar_ = nullptr;
      // No preview outlives its bar.
      QTimer::singleShot(0, this, [this] { previewColor(container_, state_, std::nullopt); });
    }
    return;
  }
  // The callbacks outlive this call, so they hold `selected` by value; a style change applies to
  // the nodes as this rebuild saw them.
  QuickStyleBar::Inputs inputs{
      .styledNodes = selected,
      .onApplyStyle =
          [this, selected](const QuickStyleBar::NodeChange& change) { applyToSelection(container_, selected, change); },
      .onStyleDelete = [this] {
        if (deleteSelection_) deleteSelection_();
      },
      .onStylePreview =
          [this](std::optional<StylePreview> preview) {
            std::optional<ColorPreview> canvasPreview;
            if (preview) canvasPreview = ColorPreview{preview->fill, preview->colorIndex};
            previewColor(container_, state_, canvasPreview);
          },
      .showBelow = placement->below,
  };
  if (!bar_) {
    bar_ = new QuickStyleBar(container_, std::move(inputs), area_);
    bar_->show();
    bar_->raise();
  } else {
    bar_->setInputs(std::move(inputs));
  }
  bar_->setAnchor(placement->anchor.toPoint());
}

}  // namespace velmora
