/*
 * Keeps what the user picked on the canvas and works out which node views a change of it reaches.
 * Selecting, adding, edit requests and colour previews mark the group changed only when the stored
 * value differs; a toggle flips one id and so marks it each time. An earlier snapshot from
 * shown(), compared with the present fields, gives the nodes to refresh.
 */
#include "app/canvas/screen/canvas_selection.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velmora {

void CanvasSelection::select(std::set<std::string> ids) { assign(ids_, std::move(ids)); }

void CanvasSelection::add(const std::string& id) {
  if (ids_.insert(id).second) markChanged();
}

void CanvasSelection::add(const std::set<std::string>& ids) {
  for (const std::string& id : ids) add(id);
}

void CanvasSelection::toggle(const std::string& id) {
  if (!ids_.erase(id)) ids_.insert(id);
  markChanged();
}

std::vector<std::string> CanvasSelection::nodesShownOtherwiseThan(const ShownSelection& was) const {
  std::vector<std::string> nodes;
  if (was.colorPreview != colorPreview_) {
    // A preview shows on every selected node.
    std::set_union(was.ids.begin(), was.ids.end(), ids_.begin(), ids_.end(), std::back_inserter(nodes));
  } else {
    // Both sets iterate in sorted order, as the set algorithms need. From {a} to {a, b} the
    // difference is b; a is added below because it no longer stands alone.
    std::set_symmetric_difference(was.ids.begin(), was.ids.end(), ids_.begin(), ids_.end(),
                                  std::back_inserter(nodes));
    // A node alone in the selection shows so, and stops when another comes in.
    if (was.ids.size() == 1) nodes.push_back(*was.ids.begin());
    if (ids_.size() == 1) nodes.push_back(*ids_.begin());
  }
  if (was.editRequest != editRequest_) {
    if (was.editRequest) nodes.push_back(*was.editRequest);
    if (editRequest_) nodes.push_back(*editRequest_);
  }
  // Ids appended above can break the order or repeat earlier ones, and unique drops only
  // neighbouring duplicates.
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

void CanvasSelection::requestEdit(const std::string& nodeId) { assign(editRequest_, nodeId); }

void CanvasSelection::clearEditRequest() { assign(editRequest_, std::nullopt); }

void CanvasSelection::previewColor(const std::optional<ColorPreview>& preview) { assign(colorPreview_, preview); }

}  // namespace velmora
