#pragma once

#include <memory>
#include <vector>

#include "app/core/notifier.h"
#include "app/core/state_container.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/records/space.h"
#include "app/data/repositories/space_repository.h"

namespace velmora {

// The list of all spaces: the personal ones first, then the others, each group oldest first.
class SpacesNotifier : public Notifier<std::vector<Space>> {
 public:
  explicit SpacesNotifier(SpaceRepository repository) : repository_(std::move(repository)) {}

  // The first load of a new holder: makes the personal space when there is none, gives the
  // records without a space the space "personal", then loads the list.
  void initSpaces();
  void reloadSpaces();

 protected:
  const SpaceRepository& repository() const { return repository_; }

 private:
  SpaceRepository repository_;
};

// Runs initSpaces as a first load that nobody waits for: a failure is logged and leaves the
// list as it is.
void startInitSpaces(SpacesNotifier& spaces) noexcept;

// The spaces, the personal space first; reading them never fails.
inline const NotifierProvider<SpacesNotifier> spacesProvider{[](Ref& ref) {
  auto spaces = std::make_unique<SpacesNotifier>(ref.watch(spaceRepositoryProvider));
  startInitSpaces(*spaces);
  return spaces;
}};

}  // namespace velmora
