/*
 * Checks the container that computes provider values on demand, keeps them and passes changes on
 * to whatever depends on them. Small graphs of providers count their own computations or log their
 * destruction, so a test can tell how often and in what order the container worked, not just which
 * value came out. The first tests cover reading, listening and errors on an arithmetic graph;
 * later ones use a chain of storage, repository and list holder, then the notices of which ids
 * changed. Counts and log are globals shared by the tests, so the fixture clears them before each
 * one.
 */
#include "app/core/state_container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the providers below did, for the assertions.
std::map<std::string, int> computed;
// Filled by destructors and by reloadItems, in the order in which they run.
std::vector<std::string> events;

// ---- A small graph: source -> plus/times -> sum -> tenfold, and a reader of source.

const StateProvider<int> sourceProvider{[](Ref&) {
  // Counts runs of the recipe. A value put in with set replaces the state without running it, so
  // this stays at 1 however often the source changes.
  ++computed["source"];
  return 1;
}};
const Provider<int> plusOneProvider{[](Ref& ref) {
  ++computed["plusOne"];
  return ref.watch(sourceProvider) + 1;
}};
const Provider<int> doubledProvider{[](Ref& ref) {
  ++computed["doubled"];
  return ref.watch(sourceProvider) * 2;
}};
// Both inputs come from the source, so one change reaches the sum by two paths. Computed too
// early, it would mix a new input with an old one.
const Provider<int> sumProvider{[](Ref& ref) {
  ++computed["sum"];
  return ref.watch(plusOneProvider) + ref.watch(doubledProvider);
}};
const Provider<int> tenfoldProvider{[](Ref& ref) {
  ++computed["tenfold"];
  return ref.watch(sumProvider) * 10;
}};
// Uses read where the others use watch: it takes the value once and sets up no dependency, so
// later changes of the source do not touch it.
const Provider<int> sourceOnceProvider{[](Ref& ref) {
  ++computed["sourceOnce"];
  return ref.read(sourceProvider);
}};

class StateContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    computed.clear();
    events.clear();
  }
  void setSource(int value) { container.notifier(sourceProvider).set(value); }

  StateContainer container;
};

TEST_F(StateContainerTest, ComputesAtTheFirstReadAndKeepsTheValue) {
  EXPECT_THAT(computed, IsEmpty());
  EXPECT_EQ(container.read(sumProvider), 4);
  EXPECT_EQ(container.read(sumProvider), 4);
  EXPECT_EQ(container.read(plusOneProvider), 2);
  // The source is counted once although two providers watch it, and tenfold is missing because
  // nothing asked for it.
  EXPECT_EQ(computed, (std::map<std::string, int>{
                          {"source", 1}, {"plusOne", 1}, {"doubled", 1}, {"sum", 1}}));
}

TEST_F(StateContainerTest, WatcherFollowsTheChangeAndReaderKeepsItsValue) {
  EXPECT_EQ(container.read(plusOneProvider), 2);
  EXPECT_EQ(container.read(sourceOnceProvider), 1);

  setSource(7);
  setSource(8);
  EXPECT_EQ(container.read(plusOneProvider), 9);
  EXPECT_EQ(container.read(sourceOnceProvider), 1);
  // Without listeners the watcher is computed again only when read, once.
  EXPECT_EQ(computed["plusOne"], 2);
  EXPECT_EQ(computed["sourceOnce"], 1);
  EXPECT_EQ(computed["source"], 1);
}

TEST_F(StateContainerTest, DiamondAndChainAreComputedOncePerChange) {
  std::vector<int> heard;
  Subscription subscription = container.listen(tenfoldProvider, [&](int value) { heard.push_back(value); });
  // Listening has already computed the whole chain. The counts are cleared after it so that they
  // show the work of the change alone.
  computed.clear();

  setSource(5);
  EXPECT_THAT(heard, ElementsAre(160));  // ((5 + 1) + 5 * 2) * 10
  EXPECT_EQ(computed, (std::map<std::string, int>{
                          {"plusOne", 1}, {"doubled", 1}, {"sum", 1}, {"tenfold", 1}}));

  // Unlistened, the same change costs nothing until the next read.
  subscription.cancel();
  computed.clear();
  setSource(6);
  setSource(7);
  EXPECT_THAT(computed, IsEmpty());
  // (7 + 1 + 7 * 2) * 10 = 220. The value 6 was replaced before anyone read, so nothing was
  // computed for it.
  EXPECT_EQ(container.read(tenfoldProvider), 220);
  EXPECT_EQ(computed, (std::map<std::string, int>{
                          {"plusOne", 1}, {"doubled", 1}, {"sum", 1}, {"tenfold", 1}}));
  EXPECT_THAT(heard, ElementsAre(160));
}

TEST_F(StateContainerTest, ListenersAreToldOncePerChangeWithTheNewValue) {
  std::vector<std::string> heard;
  auto onSource = container.listen(sourceProvider, [&](int v) { heard.push_back("source " + std::to_string(v)); });
  auto onSum = container.listen(sumProvider, [&](int v) { heard.push_back("sum " + std::to_string(v)); });
  // Subscribed last on purpose: the order of the notices must come from the graph and not from the
  // order of subscribing.
  auto onPlusOne = container.listen(plusOneProvider, [&](int v) { heard.push_back("plusOne " + std::to_string(v)); });
  EXPECT_THAT(heard, IsEmpty());  // not for the current value

  setSource(2);
  // The changed state first, then in the order of computation: plusOne before the sum.
  EXPECT_THAT(heard, ElementsAre("source 2", "plusOne 3", "sum 7"));

  // Moving the subscription into a local ends it at the closing brace, so destruction cancels just
  // as cancel() does.
  heard.clear();
  { Subscription gone = std::move(onPlusOne); }
  setSource(2);  // a set to an equal value is a change too
  EXPECT_THAT(heard, ElementsAre("source 2", "sum 7"));
}

TEST_F(StateContainerTest, SubscriptionMayOutliveTheContainer) {
  Subscription subscription;
  {
    StateContainer shortLived;
    // Assigning to the outer variable carries the subscription past the end of its container.
    subscription = shortLived.listen(sumProvider, [](int) {});
  }
  // Both this call and the destructor after it run when the container is gone, so neither may
  // reach into it.
  subscription.cancel();
}

// A listener that sets the source again must not be called a second time while it is still
// running. The depth counter would reach 2 if it were.
TEST_F(StateContainerTest, ChangesMadeByListenersAreQueuedNotNested) {
  int depth = 0;
  int deepest = 0;
  std::vector<int> heard;
  auto bump = container.listen(sourceProvider, [&](int value) {
    ++depth;
    deepest = std::max(deepest, depth);
    heard.push_back(value);
    // Ends the chain: 1, 2 and 3 each set the next value, and 4 sets nothing.
    if (value < 4) setSource(value + 1);
    --depth;
  });
  std::vector<int> sums;
  auto onSum = container.listen(sumProvider, [&](int value) { sums.push_back(value); });

  setSource(1);
  EXPECT_THAT(heard, ElementsAre(1, 2, 3, 4));
  // Other listeners miss no value in between. The sum is (n + 1) + 2n = 3n + 1, which gives 4, 7,
  // 10 and 13 for n from 1 to 4.
  EXPECT_THAT(sums, ElementsAre(4, 7, 10, 13));
  EXPECT_EQ(deepest, 1);
}

// ---- Errors.

const StateProvider<bool> brokenProvider{[](Ref&) { return true; }};
// Counts before it can throw, so failed attempts are included. The watch also comes before the
// throw, which is how a failed attempt still knows its input.
const Provider<int> fragileProvider{[](Ref& ref) {
  ++computed["fragile"];
  if (ref.watch(brokenProvider)) throw std::runtime_error("box not open");
  return 42;
}};
// The two recipes name each other, so one has to be declared ahead of its definition. The lambdas
// run only when read, by which time both providers exist.
extern const Provider<int> loopBackProvider;
const Provider<int> loopProvider{[](Ref& ref) { return ref.watch(loopBackProvider); }};
// Closes the circle with read and not watch, so a loop has to be noticed for either kind of
// access.
const Provider<int> loopBackProvider{[](Ref& ref) { return ref.read(loopProvider); }};
// Changes another provider's state in the middle of a computation, which the container refuses.
const Provider<int> meddlerProvider{[](Ref& ref) {
  ref.notifier(sourceProvider).set(99);
  return 0;
}};

TEST_F(StateContainerTest, FailedComputationReachesTheReaderAndIsTriedAgain) {
  EXPECT_THROW(container.read(fragileProvider), std::runtime_error);
  EXPECT_THROW(container.read(fragileProvider), std::runtime_error);
  container.notifier(brokenProvider).set(false);
  EXPECT_EQ(container.read(fragileProvider), 42);
  // Two reads that threw and one that worked. A failure is not kept as a result, so the second
  // read ran the recipe again.
  EXPECT_EQ(computed["fragile"], 3);
}

// A listener makes the container recompute at once, so the error has no reader to go to and comes
// out of set() instead.
TEST_F(StateContainerTest, FailedEagerRecomputationIsThrownAfterEveryListenerWasTold) {
  container.notifier(brokenProvider).set(false);
  std::vector<int> heard;
  auto onFragile = container.listen(fragileProvider, [&](int value) { heard.push_back(value); });
  int brokenHeard = 0;
  auto onBroken = container.listen(brokenProvider, [&](bool) { ++brokenHeard; });

  EXPECT_THROW(container.notifier(brokenProvider).set(true), std::runtime_error);
  // The other listener was told of the change although the recomputation failed, and the fragile
  // one heard nothing because there was no new value.
  EXPECT_EQ(brokenHeard, 1);
  EXPECT_THAT(heard, IsEmpty());

  // The failed attempt still watches its input, so mending the input recomputes it.
  container.notifier(brokenProvider).set(false);
  EXPECT_THAT(heard, ElementsAre(42));
}

TEST_F(StateContainerTest, MisuseIsRefused) {
  EXPECT_THROW(container.read(loopProvider), std::logic_error);
  EXPECT_THROW(container.read(meddlerProvider), std::logic_error);
  // The container still works after both refusals. A value of 4 also shows that the 99 did not get
  // through, since the sum would then be 298.
  EXPECT_EQ(container.read(sumProvider), 4);
  // The sum has been computed by now, and a recipe can be replaced only before its provider is
  // first used.
  EXPECT_THROW(container.override(sumProvider, [](Ref&) { return 0; }), std::logic_error);
}

// ---- The shape of the application's providers: a storage generation that rebuilds the
// store handle, the repository and the list holders, and selections that only read it.

// Stand-in for the profiles' boxes: items (space id, name) per storage generation.
struct Item {
  std::string space;
  std::string name;
};
// A global in place of storage: the tests change it directly, and no provider is told when they
// do.
std::map<int, std::vector<Item>> boxesOfGeneration;

// Logs its destruction, so the tests see which generation's value was dropped.
struct Tracked {
  explicit Tracked(std::string name) : name(std::move(name)) {}
  // A moved-from string may hold anything, so the name is cleared explicitly. Otherwise the
  // temporary a recipe returns could log a disposal while the real value lives on.
  Tracked(Tracked&& other) noexcept : name(std::move(other.name)) { other.name.clear(); }
  // Assigning over a value would replace its name without logging that the old one went. With the
  // move constructor declared there is no copying either, so each name is logged once.
  Tracked& operator=(Tracked&&) = delete;
  ~Tracked() {
    if (!name.empty()) events.push_back("dispose " + name);
  }
  std::string name;
};

const StateProvider<int> storageGenerationProvider{[](Ref&) { return 0; }};

// The Tracked member makes the handle movable but not copyable, and logs when it goes.
struct StoreHandle {
  int generation;
  Tracked tracked;
};
const Provider<StoreHandle> storeHandleProvider{[](Ref& ref) {
  const int generation = ref.watch(storageGenerationProvider);
  return StoreHandle{generation, Tracked("handle " + std::to_string(generation))};
}};

struct ItemRepository {
  // Returns a reference into the global map, so items added later are seen without a new
  // repository. A generation with no entry gets an empty list, because operator[] creates one.
  const std::vector<Item>& allItems() const { return boxesOfGeneration[generation]; }
  int generation;
  Tracked tracked;
};
const Provider<ItemRepository> itemRepositoryProvider{[](Ref& ref) {
  // Takes the generation from the handle and not from its own provider. This makes the repository
  // depend on the handle, and the order of disposal follows from that.
  const int generation = ref.watch(storeHandleProvider).generation;
  return ItemRepository{generation, Tracked("repository " + std::to_string(generation))};
}};

class CurrentSpaceNotifier : public Notifier<std::string> {
 public:
  explicit CurrentSpaceNotifier(std::string id) : Notifier(std::move(id)) {}
  void selectSpace(const std::string& id) {
    // Setting an equal value counts as a change and would rebuild everything that watches the
    // space, so choosing the current space again has to stop here.
    if (id != state()) setState(id);
  }
};
const NotifierProvider<CurrentSpaceNotifier> currentSpaceIdProvider{[](Ref& ref) {
  // The value is not used; the watch is there for the dependency. Raising the generation makes a
  // new notifier and puts the selection back to "personal".
  ref.watch(storageGenerationProvider);
  return std::make_unique<CurrentSpaceNotifier>("personal");
}};

// Keeps a reference to the repository that the container holds, so the holder must be destroyed
// before that repository is. The serial number tells one holder from the next in the log.
class ItemListNotifier : public Notifier<std::vector<std::string>> {
 public:
  ItemListNotifier(const ItemRepository& repository, StateContainer& container)
      : repository_(repository), container_(container), serial_(++made) {}
  ~ItemListNotifier() override { events.push_back("dispose holder " + std::to_string(serial_)); }

  void reloadItems() {
    events.push_back("load holder " + std::to_string(serial_));
    // Uses read because reloadItems also runs outside a recipe, when a test calls it. The
    // dependency on the space is set up in itemsProvider.
    const std::string& space = container_.read(currentSpaceIdProvider);
    std::vector<std::string> names;
    for (const Item& item : repository_.allItems()) {
      if (item.space == space) names.push_back(item.name);
    }
    setState(std::move(names));
  }
  int serial() const { return serial_; }

  static inline int made = 0;

 private:
  const ItemRepository& repository_;
  StateContainer& container_;
  int serial_;
};
const NotifierProvider<ItemListNotifier> itemsProvider{[](Ref& ref) {
  // Watched for the dependency alone: a change of space calls for a new holder, which then reads
  // the space itself.
  ref.watch(currentSpaceIdProvider);
  auto items = std::make_unique<ItemListNotifier>(ref.watch(itemRepositoryProvider), ref.container());
  // Loads before the holder is handed over, so its first reader already finds the names.
  items->reloadItems();
  return items;
}};

const StateProvider<std::optional<std::string>> selectedItemProvider{[](Ref& ref) {
  // Reads the generation without watching it, so raising the generation does not clear the
  // selection.
  ref.read(storageGenerationProvider);
  return std::optional<std::string>();
}};

class StorageGenerationTest : public StateContainerTest {
 protected:
  void SetUp() override {
    StateContainerTest::SetUp();
    // The counter is static and would carry on from the test before, while the expected log lines
    // count from 1.
    ItemListNotifier::made = 0;
    boxesOfGeneration = {
        {0, {{"personal", "first"}, {"team", "shared"}}},
        {1, {{"personal", "second profile"}, {"team", "other team"}}},
    };
  }
  void raiseGeneration() {
    container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  }
};

TEST_F(StorageGenerationTest, RaisingTheGenerationRebuildsHolderOnceAndSelectionsKeepTheirValues) {
  EXPECT_THAT(container.read(itemsProvider), ElementsAre("first"));
  container.notifier(selectedItemProvider).set("first");
  std::vector<std::vector<std::string>> heard;
  // With a listener the rebuild happens during raiseGeneration itself and needs no read after it.
  auto onItems = container.listen(itemsProvider, [&](const auto& names) { heard.push_back(names); });
  // Drops the "load holder 1" of the first read.
  events.clear();

  raiseGeneration();

  // Two paths lead to the holder (current space, and handle -> repository): one new holder,
  // one load; the old holder goes before the repository and the handle it was built on.
  EXPECT_THAT(events, ElementsAre("dispose holder 1", "dispose repository 0", "dispose handle 0",
                                  "load holder 2"));
  // One notice, although both the space and the repository changed beneath the holder.
  EXPECT_THAT(heard, ElementsAre(ElementsAre("second profile")));
  EXPECT_EQ(container.notifier(itemsProvider).serial(), 2);
  EXPECT_EQ(container.read(itemRepositoryProvider).generation, 1);
  EXPECT_EQ(container.read(selectedItemProvider), "first");
}

TEST_F(StorageGenerationTest, HolderFollowsTheSpaceAndAnUnchangedSpaceRebuildsNothing) {
  EXPECT_THAT(container.read(itemsProvider), ElementsAre("first"));
  events.clear();

  // The space is already "personal", so the holder with serial 1 stays.
  container.notifier(currentSpaceIdProvider).selectSpace("personal");
  EXPECT_EQ(container.notifier(itemsProvider).serial(), 1);
  EXPECT_THAT(events, IsEmpty());

  container.notifier(currentSpaceIdProvider).selectSpace("team");
  EXPECT_THAT(events, ElementsAre("dispose holder 1"));  // lazily: nobody listens
  // This read builds the second holder, and its load is logged only now.
  EXPECT_THAT(container.read(itemsProvider), ElementsAre("shared"));
  EXPECT_THAT(events, ElementsAre("dispose holder 1", "load holder 2"));

  // An operation of the holder changes its state only: the holder stays.
  std::vector<std::vector<std::string>> heard;
  auto onItems = container.listen(itemsProvider, [&](const auto& names) { heard.push_back(names); });
  // The new item alone tells nobody; the listener hears of it through the reload on the next line.
  boxesOfGeneration[0].push_back({"team", "added"});
  container.notifier(itemsProvider).reloadItems();
  EXPECT_THAT(heard, ElementsAre(ElementsAre("shared", "added")));
  EXPECT_EQ(container.notifier(itemsProvider).serial(), 2);
}

TEST_F(StorageGenerationTest, OverridesReplaceTheRecipeInOneContainer) {
  boxesOfGeneration[7] = {{"personal", "fixture"}};
  // The replacement watches nothing, so the store handle is left out and the items come from
  // generation 7 whatever the current generation is.
  container.override(itemRepositoryProvider, [](Ref&) { return ItemRepository{7, Tracked("fake")}; });
  container.override(currentSpaceIdProvider, [](Ref&) { return std::make_unique<CurrentSpaceNotifier>("personal"); });
  EXPECT_THAT(container.read(itemsProvider), ElementsAre("fixture"));

  // An override belongs to the container it was made on, so a second one with the same providers
  // still reads generation 0.
  StateContainer plain;
  EXPECT_THAT(plain.read(itemsProvider), ElementsAre("first"));
}

TEST_F(StorageGenerationTest, DestroyingTheContainerDisposesDependentsFirst) {
  {
    StateContainer shortLived;
    shortLived.read(itemsProvider);
    events.clear();
  }
  // The reverse of the order of building. The holder refers to the repository, so destroying the
  // repository first would leave that reference dangling.
  EXPECT_THAT(events, ElementsAre("dispose holder 1", "dispose repository 0", "dispose handle 0"));
}

// ---- Change notices: a list whose entries are ids, changed in place or as a whole.

class IdListNotifier : public Notifier<std::vector<std::string>> {
 public:
  // Names no ids, so a listener that asks what changed across this call gets no list and has to
  // rebuild everything.
  void replaceAll(std::vector<std::string> ids) { setState(std::move(ids)); }
  void add(const std::string& id) {
    // Changes the list in place and passes along the ids it touched, which changedIdsSince can
    // report later.
    updateState([&id](std::vector<std::string>& list) { list.push_back(id); }, {id});
  }
};
const NotifierProvider<IdListNotifier> idListProvider{[](Ref&) { return std::make_unique<IdListNotifier>(); }};

TEST_F(StateContainerTest, ChangeNoticesNameWhatChangedSinceTheRevisionAListenerShowed) {
  // The recipe watches nothing, so the notifier is not rebuilt and this reference holds for the
  // whole test.
  IdListNotifier& list = container.notifier(idListProvider);
  // Each listener keeps the revision it showed and asks what changed after it; "*" stands for a
  // rebuild of everything.
  std::map<std::string, std::uint64_t> shown{{"first", list.revision()}, {"second", list.revision()}};
  std::map<std::string, std::vector<std::string>> heard;
  const auto listener = [&](const std::string& name) {
    return [&, name](const std::vector<std::string>&) {
      // Asks before storing the new revision. The other way round it would ask for changes since
      // the present one and get an empty list.
      const std::optional<std::vector<std::string>> changed = list.changedIdsSince(shown[name]);
      shown[name] = list.revision();
      if (!changed) {
        heard[name].push_back("*");
        return;
      }
      for (const std::string& id : *changed) heard[name].push_back(id);
    };
  };
  // The first listener changes the list again before the second is told of the first change:
  // the second must still learn both ids, not only the latest.
  Subscription first = container.listen(idListProvider, [&, hear = listener("first")](const auto& ids) {
    hear(ids);
    // Only a list of one entry leads to another add, so the listener's own change does not set off
    // a third.
    if (ids.size() == 1) list.add("b");
  });
  Subscription second = container.listen(idListProvider, listener("second"));

  list.add("a");
  EXPECT_THAT(list.state(), ElementsAre("a", "b"));
  EXPECT_THAT(heard["first"], ElementsAre("a", "b"));
  EXPECT_THAT(heard["second"], ElementsAre("a", "b"));

  list.replaceAll({"x", "y"});
  EXPECT_EQ(heard["second"].back(), "*");
  const std::uint64_t afterWhole = list.revision();
  // An empty list means that nothing has changed, which is different from the null that asks for a
  // rebuild.
  EXPECT_THAT(*list.changedIdsSince(afterWhole), IsEmpty());
  EXPECT_FALSE(list.changedIdsSince(afterWhole - 1));   // across the whole replacement
  EXPECT_FALSE(list.changedIdsSince(afterWhole + 1));   // a revision not yet made

  // Far behind: only the latest updates are kept, so an old revision learns "everything".
  first.cancel();
  second.cancel();
  for (int i = 0; i < 100; ++i) list.add("n" + std::to_string(i));
  EXPECT_FALSE(list.changedIdsSince(afterWhole));
  // Each add raises the revision by one, so two revisions back covers exactly the last two ids,
  // oldest first.
  EXPECT_THAT(*list.changedIdsSince(list.revision() - 2), ElementsAre("n98", "n99"));
}

}  // namespace
}  // namespace velmora
