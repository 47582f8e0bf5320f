#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/space.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The id of the user's own space, which records without a space belong to.
inline constexpr std::string_view kPersonalSpaceId = "personal";

// The spaces of the box "spaces"; team spaces add their operations with the sync code.
class SpaceRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  void saveSpace(const Space& space) const;
  // In box order.
  std::vector<Space> allSpaces() const;
  // The space stored under "personal"; made and stored when there is none: "Personal", created
  // now, with the one member "You" as owner.
  Space ensurePersonalSpace() const;
  // Stores a new team space under a new id, with the user as its one member and owner and no
  // remote id: it stays on this computer until it is joined on the server.
  Space createTeamSpace(const std::string& name, std::int64_t colorIndex) const;
  // Gives every board, brainstorm, folder and event without a space (in this order, one write
  // each) the space "personal"; returns how many were stored.
  int adoptUnassignedRecords() const;
  // Deletes a team space with its boards and their tasks, its brainstorms and their nodes, its
  // folders and events, one write each. Labels and the space's sync keys stay. Does nothing
  // for "personal".
  void deleteSpaceWithData(const std::string& spaceId) const;
};

}  // namespace velmora
