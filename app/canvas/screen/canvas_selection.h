#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/canvas/screen/canvas_state_group.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// A colour that the quick style bar previews on the selected nodes.
struct ColorPreview {
  bool fill = false;
  std::int64_t colorIndex = 0;
  friend bool operator==(const ColorPreview&, const ColorPreview&) = default;
};

// What a node's view shows of the selection, for all nodes at once: which are selected, the
// colour previewed on them and the node whose text is to be edited next.
struct ShownSelection {
  std::set<std::string> ids;
  std::optional<ColorPreview> colorPreview;
  std::optional<std::string> editRequest;
};

// The nodes the user picked on the canvas, the node whose text is to be edited next, the colour
// previewed on the selection, and the nodes of the last copy (kept here, but no change of what
// the canvas shows). Every node view shows some of it.
class CanvasSelection : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  const std::set<std::string>& ids() const { return ids_; }
  bool contains(const std::string& id) const { return ids_.contains(id); }
  const std::optional<std::string>& editRequest() const { return editRequest_; }
  const std::optional<ColorPreview>& colorPreview() const { return colorPreview_; }
  const std::vector<MindMapNode>& copiedNodes() const { return copiedNodes_; }
  // The byte length of the system clipboard's image as the last copy was made.
  const std::optional<std::int64_t>& copyImageStamp() const { return copyImageStamp_; }
  ShownSelection shown() const { return {ids_, colorPreview_, editRequest_}; }
  // The nodes whose view shows something else now than with `was` (sorted): those that left the
  // selection and came in, the one alone in it before and now, every selected one when the
  // preview changed, and the edit request's before and now. A change of the selection then
  // reaches the views of what it changed, not every view.
  std::vector<std::string> nodesShownOtherwiseThan(const ShownSelection& was) const;

  void select(std::set<std::string> ids);
  void add(const std::string& id);
  void add(const std::set<std::string>& ids);
  // Out of the selection when in it, else into it.
  void toggle(const std::string& id);
  void clearNodes() { select({}); }
  void requestEdit(const std::string& nodeId);
  void clearEditRequest();
  void previewColor(const std::optional<ColorPreview>& preview);
  void rememberCopy(std::vector<MindMapNode> nodes) { copiedNodes_ = std::move(nodes); }
  void setCopyImageStamp(std::optional<std::int64_t> stamp) { copyImageStamp_ = stamp; }

 private:
  std::set<std::string> ids_;
  std::optional<std::string> editRequest_;
  std::optional<ColorPreview> colorPreview_;
  std::vector<MindMapNode> copiedNodes_;
  std::optional<std::int64_t> copyImageStamp_;
};

}  // namespace velmora
