/*
 * Loads the spaces from the repository, sorts them and publishes them as the notifier's state. The
 * first load prepares the stored data before it reads the list, and its wrapper logs exceptions
 * instead of passing them on.
 */
#include "app/data/providers/spaces_notifier.h"

#include <algorithm>
#include <string>

#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"

namespace velmora {

void SpacesNotifier::initSpaces() {
  repository_.ensurePersonalSpace();
  if (const int adopted = repository_.adoptUnassignedRecords(); adopted > 0) {
    logInfo(std::to_string(adopted) + " Einträge in den persönlichen Space übernommen");
  }
  reloadSpaces();
}

void SpacesNotifier::reloadSpaces() {
  std::vector<Space> spaces = repository_.allSpaces();
  std::stable_sort(spaces.begin(), spaces.end(), [](const Space& a, const Space& b) {
    // The personal flag outranks age: a personal space created last still comes first. Equal
    // creation times keep the repository's order.
    if (a.isPersonal() != b.isPersonal()) return a.isPersonal();
    return a.createdAt() < b.createdAt();
  });
  setState(std::move(spaces));
}

void startInitSpaces(SpacesNotifier& spaces) noexcept {
  try {
    spaces.initSpaces();
  } catch (const std::exception& error) {
    logError("Spaces konnten nicht geladen werden", error, currentStackTrace());
  } catch (...) {
    logError("Spaces konnten nicht geladen werden", std::nullopt, currentStackTrace());
  }
}

}  // namespace velmora
