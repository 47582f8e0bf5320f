/*
 * Checks how the list of categories stays in step with the stored events. When the provider
 * starts, it fills an empty box with defaults and clears categories from events whose category no
 * longer exists; deleting a category does the same for its events. The tests compare three places
 * that must agree: the box on disk, the notifier's state and the events holder. The start runs on
 * the event loop, so a test has to let the loop run before it looks at the results.
 */
#include "app/model/weekplan/categories/categories_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>

#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/weekplan/categories/categories_provider.h"
#include "app/model/weekplan/events/events_provider.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::eventAt;

constexpr CalendarDate kCategoriesMonday{2026, 12, 14};

// Colour 7 is a marker: clearing a category also resets the colour to -1, so an event still
// showing 7 was left untouched.
Event withCategory(const std::string& id, const std::string& category, const std::string& space) {
  return eventAt(id, kCategoriesMonday, 9, 0).copyWith({.category = category, .colorIndex = 7, .spaceId = space});
}

std::vector<std::pair<std::string, std::int64_t>> namesAndColours(const std::vector<Category>& list) {
  std::vector<std::pair<std::string, std::int64_t>> out;
  for (const Category& category : list) out.emplace_back(category.name(), category.colorIndex());
  return out;
}

// Reads the box and not the events holder, which lets it see events of other spaces. The event
// must exist, as the result is used unchecked.
std::pair<std::string, std::int64_t> storedCategoryOf(const std::string& eventId) {
  const std::optional<Event> event = eventsBox().get(eventId);
  return {event->category(), event->colorIndex()};
}

class CategoriesNotifierTest : public testing::ProfileTest {
 protected:
  // The start runs right after the provider's computation, on the event loop.
  const std::vector<Category>& startedCategories() {
    // The first read triggers the computation, which queues the start; the second read fetches the
    // list after the start has run.
    container.read(categoriesProvider);
    QCoreApplication::processEvents();
    return container.read(categoriesProvider);
  }
  CategoriesNotifier& categories() { return container.notifier(categoriesProvider); }

  StateContainer container;
};

// The box yields its records by key, so the seeded ids must sort in the order of the defaults:
// as seeded, after the profile's boxes were read back from their files, and in a second profile
// with other random ids.
TEST_F(CategoriesNotifierTest, AnEmptyProfileGetsTheFiveDefaultsInTheirOrderAgainAtEveryStart) {
  using Entry = std::pair<std::string, std::int64_t>;
  const std::vector<Entry> defaults = {
      {"Arbeit", 1}, {"Persönlich", 0}, {"Gesundheit", 2}, {"Meeting", 3}, {"Deadline", 5}};
  const auto restart = [this] {
    // Raising the storage generation makes the provider compute again in the same container, which
    // stands in for a new program start.
    container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  };
  EXPECT_THAT(namesAndColours(startedCategories()), ElementsAreArray(defaults));
  EXPECT_EQ(categoriesBox().values().size(), 5u);

  // Closing and opening the profile makes the box read its records from the files, so the order no
  // longer comes from how they were inserted.
  closeProfileStorage();
  openProfileStorage(kProfile);
  restart();
  EXPECT_THAT(namesAndColours(startedCategories()), ElementsAreArray(defaults));

  openProfileStorage(kOtherProfile);
  restart();
  EXPECT_THAT(namesAndColours(startedCategories()), ElementsAreArray(defaults));
  openProfileStorage(kProfile);

  // A profile opened again with its categories keeps them as they are.
  categories().addCategory(9, "Sport");
  restart();
  // Five defaults and "Sport": a box that already has categories is not seeded again.
  EXPECT_EQ(startedCategories().size(), 6u);

  // Empties the box directly instead of through the notifier. The next start finds no categories
  // and seeds the defaults once more.
  for (const Category& category : categories().state()) categoriesBox().remove(category.id());
  restart();
  EXPECT_THAT(namesAndColours(startedCategories()), ElementsAreArray(defaults));
}

// The start goes through the events of all spaces, not just the one on display. With one category
// stored beforehand the defaults are not added, so "work" is the only valid id. The event without
// a category keeps its colour 7, as there is nothing to clear.
TEST_F(CategoriesNotifierTest, StartClearsCategoriesThatNoLongerExistInEverySpace) {
  categoriesBox().put(Category({.id = "work", .name = "Work", .colorIndex = 1}));
  eventsBox().put(withCategory("known", "work", "personal"));
  eventsBox().put(withCategory("unknown-here", "personal", "personal"));
  eventsBox().put(withCategory("unknown-there", "gone", "team"));
  eventsBox().put(withCategory("none", "", "personal"));
  // The events holder already shows the stale category; the start reloads it.
  ASSERT_EQ(container.read(eventsProvider).size(), 3u);

  EXPECT_THAT(namesAndColours(startedCategories()), ElementsAre(std::pair{std::string("Work"), 1}));
  EXPECT_EQ(storedCategoryOf("known"), (std::pair<std::string, std::int64_t>{"work", 7}));
  EXPECT_EQ(storedCategoryOf("unknown-here"), (std::pair<std::string, std::int64_t>{"", -1}));
  EXPECT_EQ(storedCategoryOf("unknown-there"), (std::pair<std::string, std::int64_t>{"", -1}));
  EXPECT_EQ(storedCategoryOf("none"), (std::pair<std::string, std::int64_t>{"", 7}));
  for (const Event& event : container.read(eventsProvider)) {
    if (event.id() == "unknown-here") {
      EXPECT_EQ(event.category(), "");
    }
  }
}

TEST_F(CategoriesNotifierTest, DeleteClearsTheCategoryFromEventsOfAllSpacesAndRecolourStores) {
  startedCategories();
  const Category doomed = categories().addCategory(4, "Doomed");
  eventsBox().put(withCategory("here", doomed.id(), "personal"));
  eventsBox().put(withCategory("there", doomed.id(), "team"));
  const std::string keptId =
      std::find_if(categories().state().begin(), categories().state().end(),
                   [&](const Category& category) { return category.id() != doomed.id(); })
          ->id();
  eventsBox().put(withCategory("kept", keptId, "personal"));
  // Loads the events holder while the category is still set; without this read the last check
  // could pass on a first load.
  ASSERT_EQ(container.read(eventsProvider).front().category(), doomed.id());

  categories().recolorCategory(doomed.copyWith({.colorIndex = 11}));
  EXPECT_EQ(categoriesBox().get(doomed.id())->colorIndex(), 11);
  // The local copy still has colour 4, so the entry with colour 11 is found only because equality
  // does not depend on the colour.
  EXPECT_EQ(std::find(categories().state().begin(), categories().state().end(), doomed)->colorIndex(),
            11);

  categories().deleteCategory(doomed.id());
  EXPECT_FALSE(categoriesBox().get(doomed.id()).has_value());
  EXPECT_EQ(categories().state().size(), 5u);
  EXPECT_EQ(storedCategoryOf("here"), (std::pair<std::string, std::int64_t>{"", -1}));
  EXPECT_EQ(storedCategoryOf("there"), (std::pair<std::string, std::int64_t>{"", -1}));
  EXPECT_EQ(storedCategoryOf("kept"), (std::pair<std::string, std::int64_t>{keptId, 7}));
  EXPECT_EQ(container.read(eventsProvider).front().category(), "");  // "here" sorts before "kept"
}

// Without the right to edit, recolouring and deleting do nothing and raise no error, while adding
// still works. The defaults are seeded for a viewer too, hence five and one make six.
TEST_F(CategoriesNotifierTest, AViewerMayAddButNeitherRecolourNorDelete) {
  // Has to be in place before the provider is first read, so that the start already runs as a
  // viewer.
  container.override(canEditProvider, [](Ref&) { return false; });
  const Category first = startedCategories().front();
  const Category added = categories().addCategory(6, "Viewer's");
  EXPECT_EQ(categoriesBox().get(added.id())->name(), "Viewer's");

  categories().recolorCategory(first.copyWith({.colorIndex = 11}));
  categories().deleteCategory(first.id());
  EXPECT_EQ(categoriesBox().get(first.id())->colorIndex(), first.colorIndex());
  EXPECT_EQ(categories().state().size(), 6u);
}

}  // namespace
}  // namespace velmora
