#include "app/canvas/screen/canvas_selection.h"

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

void CanvasSelection::requestEdit(const std::string& nodeId) { assign(editRequest_, nodeId); }

void CanvasSelection::clearEditRequest() { assign(editRequest_, std::nullopt); }

void CanvasSelection::previewColor(const std::optional<ColorPreview>& preview) { assign(colorPreview_, preview); }

}  // namespace velmora
