#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"

namespace velmora {

// The ids of the collapsed folder rows of both sidebars, in the order they were collapsed, kept
// in the profile's ui_state. A folder not in the set is expanded. One set serves every space;
// ids of deleted folders stay in it. Collapsing is the user's view, so no edit right applies.
class CollapsedFoldersNotifier : public Notifier<std::vector<std::string>> {
 public:
  CollapsedFoldersNotifier() : Notifier(loadCollapsedFolders()) {}

  // The stored set; empty when nothing is stored or no profile is open.
  static std::vector<std::string> loadCollapsedFolders();

  bool isCollapsed(std::string_view folderId) const;

  void toggleFolderCollapsed(const std::string& folderId);
  // Stores only when the folder was collapsed.
  void expandFolder(const std::string& folderId);

 private:
  // The state first, so the tree redraws at once, then the stored list.
  void store(std::vector<std::string> collapsed);
};

// Loaded again from every newly opened profile.
inline const NotifierProvider<CollapsedFoldersNotifier> collapsedFoldersProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  return std::make_unique<CollapsedFoldersNotifier>();
}};

}  // namespace velmora
