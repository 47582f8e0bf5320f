#include "app/canvas/screen/brainstorm_canvas_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTimer>
#include <QVariantAnimation>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"

namespace velmora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void storeView(const std::string& brainstormId, store::Value value) {
  uiStateBox()->putValue(store::Key(brainstormViewKey(brainstormId)), std::move(value));
}
store::Value storedView(const std::string& brainstormId) {
  return uiStateBox()->getValue(store::Key(brainstormViewKey(brainstormId)));
}

class BrainstormCanvasStateTest : public testing::CanvasProfileTest {
 protected:
  BrainstormCanvasState& makeState() {
    state = std::make_unique<BrainstormCanvasState>(
        container, CanvasViewHooks{.canvasAreaSize = [this] { return areaSize; }});
    return *state;
  }
  std::optional<QSizeF> areaSize = QSizeF(1000, 600);
  std::unique_ptr<BrainstormCanvasState> state;
};

struct SavedView {
  const char* name;
  store::Value stored;
  QPointF offset;
  double scale;
};

TEST_F(BrainstormCanvasStateTest, RestoresOnlyAListOfThreeFiniteNumbersWithAPositiveScale) {
  const SavedView cases[] = {
      {"reals", store::RealList{120, -40, 7.5}, {120, -40}, 7.5},  // outside the zoom range, kept
      {"integers", store::IntegerList{10, 20, 2}, {10, 20}, 2},
      {"mixed list", store::ValueList{store::Value(3), store::Value(4.5), store::Value(0.5)}, {3, 4.5}, 0.5},
      {"zero scale", store::RealList{1, 2, 0}, {0, 0}, 1},
      {"NaN scale", store::RealList{1, 2, kNaN}, {0, 0}, 1},
      {"negative scale", store::RealList{1, 2, -2}, {0, 0}, 1},
      {"infinite offset", store::RealList{kInf, 2, 1.5}, {0, 0}, 1},
      {"two numbers", store::RealList{1, 2}, {0, 0}, 1},
      {"four numbers", store::RealList{1, 2, 3, 4}, {0, 0}, 1},
      {"text in the list", store::ValueList{store::Value(1), store::Value("2"), store::Value(1)}, {0, 0}, 1},
      {"a text", store::Value("1,2,3"), {0, 0}, 1},
      {"nothing", store::Value(), {0, 0}, 1},
  };
  BrainstormCanvasState& s = makeState();
  for (const SavedView& c : cases) {
    storeView("b", c.stored);
    s.view().setScale(3);
    s.view().setOffset({9, 9});
    s.restoreViewState("b");
    EXPECT_EQ(s.view().offset(), c.offset) << c.name;
    EXPECT_EQ(s.view().scale(), c.scale) << c.name;
    EXPECT_EQ(s.view().brainstormId(), "b") << c.name;
  }
}

TEST_F(BrainstormCanvasStateTest, SavesTheViewAsThreeRealsAfterTheQuietPeriodOrAtOnce) {
  BrainstormCanvasState& s = makeState();
  s.scheduleViewSave();
  EXPECT_FALSE(s.saveTimer()->isActive()) << "no brainstorm shown, nothing to save";

  s.restoreViewState("b");
  s.view().setOffset({5, -6});
  s.view().setScale(1.5);
  s.scheduleViewSave();
  EXPECT_TRUE(s.saveTimer()->isActive());
  EXPECT_EQ(s.saveTimer()->interval(), 400);
  EXPECT_TRUE(storedView("b").isNull());

  s.saveViewState();
  EXPECT_FALSE(s.saveTimer()->isActive());
  EXPECT_EQ(storedView("b"), store::Value(store::RealList{5, -6, 1.5}));
}

TEST_F(BrainstormCanvasStateTest, StartReplacesAStaleSelectionAndRestoresItsViewWithAnEmptyHistory) {
  putBrainstorm("first", 1);
  putBrainstorm("second", 2);
  storeView("first", store::RealList{7, 8, 2});
  select("gone");
  container.notifier(canvasUndoProvider).pushUndoSnapshot();

  BrainstormCanvasState& s = makeState();
  s.start();
  EXPECT_EQ(container.read(selectedBrainstormIdProvider), "first");
  EXPECT_EQ(s.view().offset(), QPointF(7, 8));
  EXPECT_EQ(s.view().scale(), 2);
  EXPECT_TRUE(container.read(canvasUndoProvider).undo == 0);
}

TEST_F(BrainstormCanvasStateTest, StartWithoutBrainstormsSelectsNone) {
  select("gone");
  makeState().start();
  EXPECT_EQ(container.read(selectedBrainstormIdProvider), std::nullopt);
}

TEST_F(BrainstormCanvasStateTest, ASwitchSavesTheOldViewAtOnceAndShowsTheNewOneKeepingTheSelection) {
  putBrainstorm("a");
  putBrainstorm("b");
  storeView("b", store::RealList{-30, 40, 0.5});
  select("a");
  BrainstormCanvasState& s = makeState();
  s.start();
  s.selection().select({"n1"});
  s.view().setOffset({11, 12});
  s.view().setScale(1.25);

  s.selectedBrainstormChanged("b");
  EXPECT_EQ(storedView("a"), store::Value(store::RealList{11, 12, 1.25}));
  EXPECT_EQ(s.view().offset(), QPointF(-30, 40));
  EXPECT_EQ(s.view().scale(), 0.5);
  EXPECT_EQ(s.view().brainstormId(), "b");
  EXPECT_THAT(s.selection().ids(), ::testing::ElementsAre("n1"));
}

TEST_F(BrainstormCanvasStateTest, DisposalSavesTheViewAndEmptiesTheHistory) {
  putBrainstorm("a");
  select("a");
  BrainstormCanvasState& s = makeState();
  s.start();
  s.view().setOffset({1, 2});
  container.notifier(canvasUndoProvider).pushUndoSnapshot();
  s.dispose();
  EXPECT_EQ(storedView("a"), store::Value(store::RealList{1, 2, 1}));
  EXPECT_EQ(container.read(canvasUndoProvider).undo, 0u);
  EXPECT_FALSE(s.isShown());
}

TEST_F(BrainstormCanvasStateTest, ZoomKeepsTheCanvasPointUnderTheFocalPoint) {
  BrainstormCanvasState& s = makeState();
  s.view().setOffset({50, 30});
  s.view().setScale(1);
  s.pointer().moveTo({300, 200});
  const QPointF under = s.toCanvas(s.pointer().last());
  s.zoomBySteps(0.1, true);
  EXPECT_DOUBLE_EQ(s.view().scale(), 1.15);
  EXPECT_NEAR(s.toCanvas(s.pointer().last()).x(), under.x(), 1e-9);
  EXPECT_NEAR(s.toCanvas(s.pointer().last()).y(), under.y(), 1e-9);

  // Outside the area, and when not asked to follow the pointer, the middle of the view right of
  // the toolbar strip stays put.
  const QPointF middle((1000 - 80) / 2.0 + 80, 300);
  for (const QPointF pointer : {QPointF(1000, 10), QPointF(-1, 10), QPointF(300, 200)}) {
    s.pointer().moveTo(pointer);
    const QPointF middleBefore = s.toCanvas(middle);
    s.zoomBySteps(-0.1, pointer != QPointF(300, 200));
    EXPECT_NEAR(s.toCanvas(middle).x(), middleBefore.x(), 1e-9);
    EXPECT_NEAR(s.toCanvas(middle).y(), middleBefore.y(), 1e-9);
  }

  // Before the first layout the pointer is the focal point.
  areaSize.reset();
  s.pointer().moveTo({5000, 5000});
  const QPointF far = s.toCanvas(s.pointer().last());
  s.setZoom(false, 2);
  EXPECT_NEAR(s.toCanvas(s.pointer().last()).x(), far.x(), 1e-9);
}

TEST_F(BrainstormCanvasStateTest, ZoomIsClampedToItsRange) {
  BrainstormCanvasState& s = makeState();
  s.view().setScale(3.9);
  s.zoomBySteps(0.1);
  EXPECT_EQ(s.view().scale(), 4.0);
  s.view().setScale(0.045);
  s.zoomBySteps(-0.1);
  EXPECT_EQ(s.view().scale(), 0.04);
}

TEST_F(BrainstormCanvasStateTest, AHeldZoomKeyStepsOnceThenRepeatsWhileItIsDown) {
  BrainstormCanvasState& s = makeState();
  s.pointer().moveTo({100, 100});
  const std::int64_t w = 458778;
  s.keys().press(w);
  s.startZoomKey(w, +1);
  EXPECT_DOUBLE_EQ(s.view().scale(), 1.15);
  EXPECT_TRUE(s.zoomDelayTimer()->isActive());
  EXPECT_EQ(s.zoomDelayTimer()->interval(), 220);

  QMetaObject::invokeMethod(s.zoomDelayTimer(), "timeout", Qt::DirectConnection);
  EXPECT_TRUE(s.zoomRepeatTimer()->isActive());
  EXPECT_EQ(s.zoomRepeatTimer()->interval(), 16);
  for (int tick = 0; tick < 3; ++tick) QMetaObject::invokeMethod(s.zoomRepeatTimer(), "timeout", Qt::DirectConnection);
  EXPECT_NEAR(s.view().scale(), 1.15 * std::pow(1.018, 3), 1e-12);

  s.keys().release(w);
  QMetaObject::invokeMethod(s.zoomRepeatTimer(), "timeout", Qt::DirectConnection);
  EXPECT_NEAR(s.view().scale(), 1.15 * std::pow(1.018, 3), 1e-12);
  EXPECT_FALSE(s.zoomRepeatTimer()->isActive());
  EXPECT_EQ(s.keys().zoomKey(), std::nullopt);
}

TEST_F(BrainstormCanvasStateTest, ZoomKeyOfIsTheBindingsPhysicalKey) {
  BrainstormCanvasState& s = makeState();
  const std::optional<std::int64_t> key = s.zoomKeyOf("brainstorm.zoomIn");
  ASSERT_TRUE(key);
  EXPECT_GT(*key, 458752);
  EXPECT_EQ(s.zoomKeyOf("no.such.action"), std::nullopt);
}

TEST_F(BrainstormCanvasStateTest, FitPlacesTheTopLeftCornerAt130By50) {
  struct Fit {
    std::vector<MindMapNode> nodes;
    double scale;
    QPointF offset;
  };
  const Fit cases[] = {
      {{testing::testNodeAt("a", "b", 0, 0)}, 2.0, {130, 50}},  // 3.33 clamped to 2
      {{testing::testNodeAt("a", "b", 100, 200).copyWith({.width = 100, .height = 100}),
        testing::testNodeAt("c", "b", 1900, 1500).copyWith({.width = 100, .height = 100})},
       0.4,
       {-100 * 0.4 + 130, -200 * 0.4 + 50}},
  };
  BrainstormCanvasState& s = makeState();
  for (const Fit& c : cases) {
    s.zoomToFit(c.nodes);
    EXPECT_DOUBLE_EQ(s.view().scale(), c.scale);
    EXPECT_NEAR(s.view().offset().x(), c.offset.x(), 1e-9);
    EXPECT_NEAR(s.view().offset().y(), c.offset.y(), 1e-9);
  }
  s.zoomToFit({});
  EXPECT_DOUBLE_EQ(s.view().scale(), 0.4);
}

TEST_F(BrainstormCanvasStateTest, CentringGlidesThePointToTheMiddleRightOfTheToolbars) {
  BrainstormCanvasState& s = makeState();
  s.view().setCanvasSize({1000, 600});
  s.view().setScale(2);
  s.centreViewOn({100, 50});
  EXPECT_EQ(s.viewGlide()->duration(), 300);
  s.viewGlide()->setCurrentTime(300);
  EXPECT_EQ(s.view().offset(), QPointF((1000 - 80) / 2.0 + 80 - 200, 300 - 100));
  EXPECT_EQ(s.view().scale(), 2);
}

// Each part of the page repaints from the group it shows: an update tells exactly the groups it
// changed, and a value set again to what it was tells none; the page's signal comes after them.
TEST_F(BrainstormCanvasStateTest, AnUpdateSignalsOnlyTheGroupsItChanged) {
  BrainstormCanvasState& s = makeState();
  std::vector<std::string> heard;
  auto hear = [&](CanvasStateGroup& group, const char* name) {
    QObject::connect(&group, &CanvasStateGroup::changed, [&heard, name] { heard.push_back(name); });
  };
  hear(s.view(), "view");
  hear(s.selection(), "selection");
  hear(s.connectionSelection(), "connection");
  hear(s.pointer(), "pointer");
  hear(s.pen(), "pen");
  hear(s.stroke(), "stroke");
  hear(s.linkDrag(), "link drag");
  QObject::connect(&s, &BrainstormCanvasState::changed, [&] { heard.push_back("page"); });
  const ConnectionRoute route{"a", ConnectionSide::right, "b", ConnectionSide::left};

  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> heard;
  };
  const Step steps[] = {
      {"a pan", [&] { s.view().panBy({10, 0}); }, {"view", "page"}},
      {"a selection", [&] { s.selection().select({"a"}); }, {"selection", "page"}},
      {"the same selection", [&] { s.selection().select({"a"}); }, {"page"}},
      {"a hovered connection", [&] { s.pointer().hoverConnection(route); }, {"pointer", "page"}},
      {"a picked connection", [&] { s.connectionSelection().select(route); }, {"connection", "page"}},
      {"the pointer's move", [&] { s.pointer().moveTo({3, 4}); }, {"page"}},
      {"a stroke point and the pen",
       [&] {
         s.stroke().begin({1, 1});
         s.pen().setActive(true);
       },
       {"pen", "stroke", "page"}},
      {"a connection drag", [&] { s.linkDrag().begin("a", ConnectionSide::right, {5, 5}); }, {"link drag", "page"}},
  };
  for (const Step& step : steps) {
    heard.clear();
    s.update(step.change);
    EXPECT_EQ(heard, step.heard) << step.name;
  }
  EXPECT_TRUE(s.linkDrag().changedInLastUpdate());
  EXPECT_FALSE(s.view().changedInLastUpdate());
}

TEST_F(BrainstormCanvasStateTest, DisplayedNodesTakeTheFieldsAPeersDraftSets) {
  const MindMapNode node = testing::testNodeAt("n", "b", 10, 20).copyWith({.colorIndex = 4});
  const std::vector<MindMapNode> all = {node, testing::testNodeAt("other", "elsewhere")};
  const std::vector<MindMapNode> shown =
      displayedNodesOf(all, "b", {{"n", ItemDraft{.itemId = "n", .x = 300, .y = 400}}});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].x(), 300);
  EXPECT_EQ(shown[0].y(), 400);
  EXPECT_EQ(shown[0].width(), node.width());
  EXPECT_EQ(shown[0].colorIndex(), 4);
  EXPECT_TRUE(displayedNodesOf(all, std::nullopt, {}).empty());
}

TEST_F(BrainstormCanvasStateTest, RemoteDraftsComeOnlyFromTheActiveTeamSpace) {
  spacesBox().put(testing::teamSpace("r1"));
  PresenceState presence;
  presence.spaces["r1"].itemDrafts["n"] = ItemDraft{.itemId = "n", .x = 1};
  container.notifier(presenceProvider).set(presence);
  BrainstormCanvasState& s = makeState();
  EXPECT_TRUE(s.remoteDraftsOfView().empty()) << "the personal space shows no drafts";
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  EXPECT_EQ(s.remoteDraftsOfView().size(), 1u);
}

}  // namespace
}  // namespace velmora
