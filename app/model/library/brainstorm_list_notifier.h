#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/records/brainstorm.h"
#include "app/model/library/node_copies.h"

namespace velmora {

// The brainstorms of the current space, by `order` and then newest first, and every change of
// a brainstorm record. Changes that the edit right guards read it at the moment of the call and
// do nothing for a viewer. Each change ends with one reload, so it shows on return; one that
// was refused or found no record does not reload. Box errors reach the caller.
class BrainstormListNotifier : public Notifier<std::vector<Brainstorm>> {
 public:
  BrainstormListNotifier(BrainstormRepository repository, StateContainer& container)
      : repository_(std::move(repository)), container_(&container) {}

  void reloadBrainstorms();

  // A new brainstorm of the current space at the top of its folder; the name is stored as
  // given: callers decide about empty names. None for a viewer: the team's server would refuse
  // the push, and sync would stay in error.
  std::optional<Brainstorm> addBrainstorm(std::string name, std::optional<std::string> description = std::nullopt,
                           std::optional<std::string> folderId = std::nullopt, std::int64_t colorIndex = 0);

  struct NewBrainstorm {
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> folderId;
    std::int64_t colorIndex = 0;
  };
  // Like addBrainstorm for each, in order (a later one counts as newer), stored in one write
  // and listed with one reload (an import's brainstorms).
  std::vector<Brainstorm> addBrainstorms(const std::vector<NewBrainstorm>& brainstorms);

  // Into the folder (none: the root). Without an index to the end of the folder; with one to
  // that position among the folder's other brainstorms of the current space, renumbering them.
  void moveBrainstorm(std::string_view id, std::optional<std::string> folderId,
                      std::optional<std::int64_t> index = std::nullopt);

  // Stores the whole record as given (a rename passes a copy with the new name).
  void updateBrainstorm(const Brainstorm& brainstorm);

  // The record only: callers that delete for good delete its nodes first.
  void deleteBrainstorm(std::string_view id);

  // A copy named "<name>_copy" at the top of the source's folder, with a copy of every node of
  // the source whose links are aimed at the copies. None for a viewer or an unknown id.
  std::optional<Brainstorm> duplicateBrainstorm(std::string_view id, const NodeOperations& nodeOperations);

 private:
  // A new record of the current space in the folder, stored and listed.
  Brainstorm storeNew(std::string name, std::optional<std::string> description, std::int64_t colorIndex,
                      std::optional<std::string> folderId);
  // The move's step with an index: `moved` (already stored in its new folder) goes to that
  // position among its folder's brainstorms, which are renumbered 10, 20, 30, ...
  void reorderBrainstorms(const Brainstorm& moved, std::int64_t index);
  // The stored brainstorms of the folder, of every space, in list order.
  std::vector<Brainstorm> brainstormsIn(const std::optional<std::string>& folderId) const;

  BrainstormRepository repository_;
  StateContainer* container_;
};

// A new holder for every current space and every profile opening, loaded before it is handed out.
inline const NotifierProvider<BrainstormListNotifier> brainstormsProvider{[](Ref& ref) {
  ref.watch(currentSpaceIdProvider);
  auto brainstorms =
      std::make_unique<BrainstormListNotifier>(ref.watch(brainstormRepositoryProvider), ref.container());
  brainstorms->reloadBrainstorms();
  return brainstorms;
}};

}  // namespace velmora
