#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The keys of the untyped box ui_state. Each owner decides what its keys hold.

// The selections of the shared state providers.
inline constexpr std::string_view kSelectedBrainstormIdKey = "selectedBrainstormId";
inline constexpr std::string_view kCurrentSpaceIdKey = "currentSpaceId";
// The canvas.
inline std::string brainstormViewKey(std::string_view brainstormId) {
  return "brainstormView:" + std::string(brainstormId);
}
// The shell.
inline constexpr std::string_view kRecentColorsKey = "recentColors";
// The library.
inline constexpr std::string_view kCollapsedBrainstormFoldersKey = "collapsedBrainstormFolders";
inline constexpr std::string_view kRecentSearchesKey = "search.recent";
// The local API.
inline constexpr std::string_view kHttpApiEnabledKey = "httpApiEnabled";
// Sync.
inline constexpr std::string_view kSyncServerUrlKey = "sync.serverUrl";
inline constexpr std::string_view kSyncTokenKey = "sync.token";
inline constexpr std::string_view kSyncAccountNameKey = "sync.accountName";
inline constexpr std::string_view kSyncAccountEmailKey = "sync.accountEmail";
inline std::string syncSnapshotKey(std::string_view spaceId) {
  return "sync.snapshot." + std::string(spaceId);
}
// The changes of the exchanges since the snapshot was stored whole, numbered from 1.
inline std::string syncSnapshotChangesKey(std::string_view spaceId, std::size_t number) {
  return "sync.snapshotChanges." + std::to_string(number) + "." + std::string(spaceId);
}
inline std::string syncVersionKey(std::string_view spaceId) {
  return "sync.version." + std::string(spaceId);
}
inline std::string syncAtKey(std::string_view spaceId) { return "sync.at." + std::string(spaceId); }
// The ids this program deleted from the space and not yet pushed (deletion_notes.h).
inline std::string syncDeletedKey(std::string_view spaceId) {
  return "sync.deleted." + std::string(spaceId);
}
// The updater and the feedback prompt.
inline constexpr std::string_view kUpdateDismissedKey = "updateWeggeklickt";
inline constexpr std::string_view kFeedbackAskedKey = "feedbackGefragt";
inline constexpr std::string_view kFeedbackSinceKey = "feedbackSeit";

}  // namespace velmora
