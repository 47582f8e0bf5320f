#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/core/state_container.h"
#include "app/data/providers/selected_brainstorm_notifier.h"

namespace velmora {

// Selections: plain state that keeps its value across profile opens.

inline const NotifierProvider<SelectedBrainstormNotifier> selectedBrainstormIdProvider{[](Ref&) {
  return std::make_unique<SelectedBrainstormNotifier>(
      SelectedBrainstormNotifier::loadSelectedBrainstormId());
}};

inline const StateProvider<std::optional<std::string>> selectedBoardIdProvider{
    [](Ref&) { return std::optional<std::string>(); }};

// The item open in a detail view: its area and its presence document id ("boards",
// "task:<id>").
struct OpenItem {
  std::string area;
  std::string documentId;
  friend bool operator==(const OpenItem&, const OpenItem&) = default;
};

inline const StateProvider<std::optional<OpenItem>> openItemProvider{
    [](Ref&) { return std::optional<OpenItem>(); }};

}  // namespace velmora
