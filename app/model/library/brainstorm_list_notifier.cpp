/*
 * Turns each change of a brainstorm into repository writes followed by a reload, which reads the
 * stored records again, filters them to the current space and sets them as the state. The public
 * changes check the edit right first; `storeNew` and `reorderBrainstorms` do not and rely on their
 * callers for it. Single additions and duplicates go through `storeNew`, while a batch builds its
 * records itself. Moves take their order numbers from `orderAfter` or `renumberedWith`.
 */
#include "app/model/library/brainstorm_list_notifier.h"

#include "app/core/uuid_generator.h"
#include "app/data/providers/current_space_filter.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/library/brainstorm_order.h"

namespace velmora {
namespace {

const std::optional<std::string>& spaceIdOfBrainstorm(const Brainstorm& brainstorm) { return brainstorm.spaceId(); }

}  // namespace

void BrainstormListNotifier::reloadBrainstorms() {
  setState(filterToCurrentSpace(repository_.sortedBrainstorms(), spaceIdOfBrainstorm, *container_));
}

Brainstorm BrainstormListNotifier::storeNew(std::string name, std::optional<std::string> description,
                                            std::int64_t colorIndex, std::optional<std::string> folderId) {
  // `created` is made without the space and the folder; the copy saved next carries them. The
  // caller gets `created` back, so it should rely on its id and look the stored record up for the
  // rest.
  const Brainstorm created = repository_.createBrainstorm(std::move(name), colorIndex, std::move(description));
  repository_.saveBrainstorm(
      created.copyWith({.spaceId = container_->read(currentSpaceIdProvider), .folderId = std::move(folderId)}));
  reloadBrainstorms();
  return created;
}

std::optional<Brainstorm> BrainstormListNotifier::addBrainstorm(std::string name, std::optional<std::string> description,
                                                                std::optional<std::string> folderId,
                                                                std::int64_t colorIndex) {
  if (isReadOnly(*container_)) return std::nullopt;
  const Brainstorm created = storeNew(std::move(name), std::move(description), colorIndex, std::move(folderId));
  // Read again because the stored record has the space and folder that `created` was not given;
  // `created` is the fallback when the lookup finds nothing.
  return repository_.findBrainstorm(created.id()).value_or(created);
}

std::vector<Brainstorm> BrainstormListNotifier::addBrainstorms(const std::vector<NewBrainstorm>& brainstorms) {
  std::vector<Brainstorm> created;
  // An empty batch and a viewer both get an empty list, with no write and no reload.
  if (brainstorms.empty() || isReadOnly(*container_)) return created;
  created.reserve(brainstorms.size());
  // Read once, so the whole batch lands in the same space.
  const std::optional<std::string> space = container_->read(currentSpaceIdProvider);
  // One microsecond apart, so the list orders them as if they had been created one by one.
  const std::int64_t start = DateTime::now().microsecondsSinceEpoch();
  for (std::size_t i = 0; i < brainstorms.size(); ++i) {
    const NewBrainstorm& b = brainstorms[i];
    // With a start of 1000, three entries get 1000, 1001 and 1002, so the last one given is the
    // newest.
    created.emplace_back(Brainstorm::Fields{.id = sharedUuidGenerator().newUuidV4(),
                                            .name = b.name,
                                            .description = b.description,
                                            .colorIndex = b.colorIndex,
                                            .createdAt = DateTime::fromMicrosecondsSinceEpoch(
                                                start + static_cast<std::int64_t>(i), false),
                                            .folderId = b.folderId,
                                            .spaceId = space});
  }
  repository_.saveBrainstorms(created);
  reloadBrainstorms();
  return created;
}

std::vector<Brainstorm> BrainstormListNotifier::brainstormsIn(const std::optional<std::string>& folderId) const {
  std::vector<Brainstorm> brainstorms = repository_.sortedBrainstorms();
  // Optionals compare as a whole: a `folderId` of none matches just the brainstorms without a
  // folder, those at the root.
  std::erase_if(brainstorms, [&](const Brainstorm& b) { return b.folderId() != folderId; });
  return brainstorms;
}

void BrainstormListNotifier::moveBrainstorm(std::string_view id, std::optional<std::string> folderId,
                                            std::optional<std::int64_t> index) {
  if (isReadOnly(*container_)) return;
  const std::optional<Brainstorm> found = repository_.findBrainstorm(id);
  if (!found) return;
  const Brainstorm moved = found->copyWith({.folderId = folderId});
  // Must come before the reordering: `renumberedWith` gives back only records whose order changes,
  // so a moved record that already has its target order would otherwise never be saved with its
  // new folder.
  repository_.saveBrainstorm(moved);

  if (!index) {
    std::vector<Brainstorm> others = brainstormsIn(folderId);
    // The record was just saved into this folder, so it is in the list and its own order would
    // count. With others at 10 and 20 and the moved one at 30, it gets 21; left in, it would get
    // 31.
    std::erase_if(others, [&](const Brainstorm& b) { return b.id() == moved.id(); });
    repository_.saveBrainstorm(moved.copyWith({.order = orderAfter(others)}));
  } else {
    reorderBrainstorms(moved, *index);
  }
  // One reload after all the writes, so the state goes straight from the old arrangement to the
  // finished one.
  reloadBrainstorms();
}

void BrainstormListNotifier::reorderBrainstorms(const Brainstorm& moved, std::int64_t index) {
  // Only the current space's brainstorms are renumbered: a folder id (above all the root)
  // is shared by the spaces, and the others' orders are not this space's to rewrite.
  const std::vector<Brainstorm> siblings =
      filterToCurrentSpace(brainstormsIn(moved.folderId()), spaceIdOfBrainstorm, *container_);
  // `siblings` still holds the stored `moved`; `renumberedWith` takes it out by id before
  // inserting it at the index.
  for (const Brainstorm& changed : renumberedWith(siblings, moved, index)) repository_.saveBrainstorm(changed);
}

void BrainstormListNotifier::updateBrainstorm(const Brainstorm& brainstorm) {
  if (isReadOnly(*container_)) return;
  repository_.saveBrainstorm(brainstorm);
  reloadBrainstorms();
}

void BrainstormListNotifier::deleteBrainstorm(std::string_view id) {
  if (isReadOnly(*container_)) return;
  repository_.deleteBrainstormRecord(id);
  reloadBrainstorms();
}

std::optional<Brainstorm> BrainstormListNotifier::duplicateBrainstorm(std::string_view id,
                                                                      const NodeOperations& nodeOperations) {
  if (isReadOnly(*container_)) return std::nullopt;
  const std::optional<Brainstorm> source = repository_.findBrainstorm(id);
  if (!source) return std::nullopt;
  // Taken before any node is created: the factory changes the node holder's list.
  std::vector<MindMapNode> sourceNodes;
  for (const MindMapNode& node : nodeOperations.nodes) {
    if (node.mindmapId() == source->id()) sourceNodes.push_back(node);
  }

  // Created before the nodes because the factory needs the new brainstorm's id.
  const Brainstorm copy = storeNew(source->name() + "_copy", source->description(), source->colorIndex(),
                                   source->folderId());

  NodeIdMap copies;
  std::vector<MindMapNode> freshNodes;
  freshNodes.reserve(sourceNodes.size());
  // First pass: create every node and note old id to new id. A link may point to a node later in
  // the list, so no link can be rewritten until the map is complete.
  for (const MindMapNode& node : sourceNodes) {
    MindMapNode fresh = nodeOperations.nodeFactory(node, copy.id());
    copies.emplace(node.id(), fresh.id());
    freshNodes.push_back(std::move(fresh));
  }
  // Second pass: `sourceNodes` and `freshNodes` run in parallel, so index i names a node and its
  // own copy. If A links to B, A's copy now finds B's copy in the map.
  for (std::size_t i = 0; i < sourceNodes.size(); ++i) {
    nodeOperations.updateNode(linkedCopy(sourceNodes[i], freshNodes[i], copies));
  }
  // Looked up by id, since the record from `storeNew` does not carry the folder and space.
  return repository_.findBrainstorm(copy.id());
}

}  // namespace velmora
