#include "app/canvas/screen/views/brainstorm_canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <numbers>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/nodes/views/node_handles.h"
#include "app/canvas/nodes/views/node_label_editor.h"
#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/painters/pen_geometry.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/canvas/screen/views/empty_brainstorm_hint.h"
#include "app/canvas/screen/views/empty_canvas_hint.h"
#include "app/canvas/screen/views/pen_toolbar_dock.h"
#include "app/canvas/screen/views/selection_frame.h"
#include "app/canvas/toolbar/views/pen_toolbar.h"
#include "app/canvas/toolbar/views/toolbar_button.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/ui/widgets/color_button.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "tests/canvas/screen/canvas_page_window.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

void afterFrame() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The page in a window of 1000 × 700 on a real profile.
class BrainstormCanvasTest : public testing::CanvasProfileTest {
 protected:
  static void SetUpTestSuite() { testing::useBundledTheme(); }

  void TearDown() override {
    window.reset();
    afterFrame();
    CanvasProfileTest::TearDown();
  }

  BrainstormCanvas& showPage() {
    page = testing::showCanvasPageIn(window, container);
    return *page;
  }
  QWidget* viewport() { return page->canvasView()->viewport(); }
  QPoint screenOf(const QPointF& canvasPoint) { return page->state().toScreen(canvasPoint).toPoint(); }
  QPoint screenOfItem(const QGraphicsItem* item) {
    return page->canvasView()->mapFromScene(item->mapToScene(item->boundingRect().center()));
  }
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(viewport(), Qt::LeftButton, modifiers, from);
    QTest::mouseMove(viewport(), (from + to) / 2);
    QTest::mouseMove(viewport(), to);
    QTest::mouseRelease(viewport(), Qt::LeftButton, modifiers, to);
    afterFrame();
  }
  QImage picture() { return page->grab().toImage(); }
  CanvasUndoHistory& history() { return container.notifier(canvasUndoProvider); }

  std::unique_ptr<QWidget> window;
  BrainstormCanvas* page = nullptr;
};

TEST_F(BrainstormCanvasTest, ASpaceWithoutBrainstormsInvitesADoubleClickThatStartsOne) {
  BrainstormCanvas& p = showPage();
  ASSERT_FALSE(p.showsCanvas());
  EXPECT_EQ(p.emptyBrainstormHint()->text(), "Double-click anywhere to start");
  testing::saveScreenshot(p, "brainstorm_empty_space");
  // The picture shows in the muted colour above the text.
  const QImage shot = picture();
  const QColor page = paletteOf().preset.page;
  bool pictureDrawn = false;
  for (int y = 150; y < 350 && !pictureDrawn; ++y) {
    for (int x = 300; x < 700; ++x) pictureDrawn |= shot.pixelColor(x, y) != page;
  }
  EXPECT_TRUE(pictureDrawn);

  QTest::mouseDClick(p.emptyBrainstormHint(), Qt::LeftButton, {}, QPoint(400, 300));
  afterFrame();
  const std::vector<Brainstorm>& brainstorms = container.read(brainstormsProvider);
  ASSERT_EQ(brainstorms.size(), 1u);
  EXPECT_EQ(brainstorms[0].name(), "Untitled");
  EXPECT_EQ(container.read(selectedBrainstormIdProvider), brainstorms[0].id());
  ASSERT_TRUE(p.showsCanvas());
  ASSERT_EQ(p.displayedNodes().size(), 1u);
  const MindMapNode& node = p.displayedNodes()[0];
  EXPECT_EQ(node.x(), 400 - 70);
  EXPECT_EQ(node.y(), 300 - 30);
  NodeView* view = p.nodeView(node.id());
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->isEditing());
  EXPECT_EQ(p.state().selection().ids(), std::set<std::string>{node.id()});
  EXPECT_EQ(p.state().selection().editRequest(), std::nullopt);
  EXPECT_TRUE(p.state().isEditingText());
}

TEST_F(BrainstormCanvasTest, ABrainstormWithoutNodesSaysHowToMakeOne) {
  putBrainstorm("b");
  select("b");
  BrainstormCanvas& p = showPage();
  ASSERT_TRUE(p.showsCanvas());
  EXPECT_TRUE(p.emptyCanvasHint()->isVisible());
  EXPECT_EQ(p.emptyCanvasHint()->text(), "Double-click or Shift+A for a new node");

  QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(500, 300));
  afterFrame();
  ASSERT_EQ(p.displayedNodes().size(), 1u);
  EXPECT_FALSE(p.emptyCanvasHint()->isVisible());
  const std::string first = p.displayedNodes()[0].id();
  // A double click on a node edits it rather than making another.
  p.nodeView(first)->finishNodeEditing();
  QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(500, 300));
  afterFrame();
  EXPECT_EQ(p.displayedNodes().size(), 1u);
}

// Shift+A puts the node under the pointer; before the pointer has been over the canvas it has
// no place there, and the node goes to the middle of the view rather than the top-left corner.
TEST_F(BrainstormCanvasTest, ShiftAPlacesTheNodeInTheMiddleUntilThePointerHasBeenOverTheCanvas) {
  putBrainstorm("b");
  select("b");
  BrainstormCanvas& p = showPage();
  // The node made last: the list's order need not be the order of making.
  std::vector<std::string> seen;
  const auto centreOfNewest = [&] {
    afterFrame();
    for (const MindMapNode& node : p.displayedNodes()) {
      if (std::find(seen.begin(), seen.end(), node.id()) != seen.end()) continue;
      seen.push_back(node.id());
      p.nodeView(node.id())->finishNodeEditing();
      return screenOf(QPointF(node.x() + 70, node.y() + 30));
    }
    ADD_FAILURE() << "no new node";
    return QPoint();
  };
  QTest::keyClick(p.canvasView(), Qt::Key_A, Qt::ShiftModifier);
  ASSERT_EQ(p.displayedNodes().size(), 1u);
  const QPoint middle = p.state().middleOfView(QSizeF(viewport()->size())).toPoint();
  EXPECT_LE((centreOfNewest() - middle).manhattanLength(), 2);

  // A click on empty canvas, well below the first node, gives the pointer its place.
  const QPoint clicked = middle + QPoint(0, middle.y() / 2);
  ASSERT_GT(clicked.y() - middle.y(), 60);
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, clicked);
  afterFrame();
  QTest::keyClick(p.canvasView(), Qt::Key_A, Qt::ShiftModifier);
  ASSERT_EQ(p.displayedNodes().size(), 2u);
  EXPECT_LE((centreOfNewest() - clicked).manhattanLength(), 2);
}

TEST_F(BrainstormCanvasTest, TheSceneShowsCanvasPointsAtScaleTimesPointPlusOffset) {
  putBrainstorm("b");
  select("b");
  uiStateBox()->putValue(store::Key("brainstormView:b"), store::Value(store::RealList{120, -40, 1.5}));
  putNode("n", "b", 100, 200);
  BrainstormCanvas& p = showPage();
  EXPECT_EQ(p.state().view().scale(), 1.5);
  const QPoint shown = p.canvasView()->mapFromScene(QPointF(100, 200));
  EXPECT_NEAR(shown.x(), 100 * 1.5 + 120, 1);
  EXPECT_NEAR(shown.y(), 200 * 1.5 - 40, 1);
}

TEST_F(BrainstormCanvasTest, DraggingANodeStoresItAsOneUndoStep) {
  putBrainstorm("b");
  select("b");
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  drag(screenOf({170, 130}), screenOf({270, 180}));
  ASSERT_TRUE(storedNode("n"));
  EXPECT_EQ(storedNode("n")->x(), 200);
  EXPECT_EQ(storedNode("n")->y(), 150);
  EXPECT_EQ(container.read(canvasUndoProvider).undo, 1u);
  EXPECT_TRUE(history().openTransactions().empty());
  EXPECT_TRUE(p.state().pointer().liveNodeRects().value().empty());
  EXPECT_EQ(p.state().selection().ids(), std::set<std::string>{"n"});
}

TEST_F(BrainstormCanvasTest, AViewersRefusedDragResizeAndTurnShowTheStoredNodeAgain) {
  putBrainstorm("b");
  select("b");
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, screenOf({170, 130}));
  becomeViewer();
  NodeView* view = p.nodeView("n");
  ASSERT_TRUE(view);

  drag(screenOf({170, 130}), screenOf({270, 230}));
  EXPECT_EQ(view->shownBox(), (NodeBox{100, 100, 140, 60}));

  const QPoint right = screenOfItem(view->resizeHandle(ResizeHandleId::right));
  drag(right, right + QPoint(60, 0));
  EXPECT_EQ(view->shownBox(), (NodeBox{100, 100, 140, 60}));

  const QPoint corner = screenOfItem(view->rotationHandle(3));
  drag(corner, corner + QPoint(-60, 40));
  EXPECT_EQ(view->shownRotation(), 0);
  EXPECT_EQ(storedNode("n")->x(), 100);
  EXPECT_EQ(storedNode("n")->width(), 140);
}

TEST_F(BrainstormCanvasTest, TheLabelOfAnEditIsInsideItsTransactionWhichClosesAfterTheEvent) {
  putBrainstorm("b");
  select("b");
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  NodeView* view = p.nodeView("n");
  view->startLabelEditing();
  EXPECT_TRUE(history().openTransactions().contains("edit:n"));
  view->editor()->setPlainText("Idea");
  view->finishNodeEditing();
  EXPECT_EQ(storedNode("n")->label(), "Idea");
  EXPECT_TRUE(history().openTransactions().contains("edit:n")) << "closed in a queued call";
  afterFrame();
  EXPECT_TRUE(history().openTransactions().empty());
  EXPECT_EQ(container.read(canvasUndoProvider).undo, 1u);
}

TEST_F(BrainstormCanvasTest, ANodeRemovedWhileEditedStillClosesItsTransaction) {
  putBrainstorm("b");
  select("b");
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  p.nodeView("n")->startLabelEditing();
  container.notifier(nodesProvider).deleteNode("n");
  EXPECT_EQ(p.nodeView("n"), nullptr);
  afterFrame();
  EXPECT_TRUE(history().openTransactions().empty());
}

TEST_F(BrainstormCanvasTest, APeersDraftMovesTheShownNodeWithoutStoringIt) {
  joinTeamSpace();
  brainstormsBox().put(testing::testBrainstorm("b", 0, std::nullopt, "team"));
  select("b");
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();

  PresenceState presence;
  presence.spaces["r1"].itemDrafts["n"] = ItemDraft{.itemId = "n", .x = 400, .y = 300};
  container.notifier(presenceProvider).set(presence);
  NodeView* view = p.nodeView("n");
  EXPECT_EQ(view->shownBox(), (NodeBox{400, 300, 140, 60})) << "jumps, keeps its size";
  EXPECT_FALSE(view->isGliding());
  EXPECT_EQ(storedNode("n")->x(), 100);
}

TEST_F(BrainstormCanvasTest, PresenceTellsTheSelectionAndWhatIsDoneWithIt) {
  joinTeamSpace();
  brainstormsBox().put(testing::testBrainstorm("b", 0, std::nullopt, "team"));
  select("b");
  putNode("n", "b", 100, 100);
  showPage();
  ASSERT_FALSE(connection.presences.empty());
  EXPECT_TRUE(connection.presences.back().activeItemIds.empty());
  EXPECT_EQ(connection.presences.back().activity, std::nullopt);

  QTest::mousePress(viewport(), Qt::LeftButton, {}, screenOf({170, 130}));
  QTest::mouseMove(viewport(), screenOf({180, 140}));
  afterFrame();  // a drag step rebuilds nothing, yet the members hear of the drag at once
  EXPECT_THAT(connection.presences.back().activeItemIds, ElementsAre("n"));
  EXPECT_EQ(connection.presences.back().activity, PeerActivity::dragging);
  const std::size_t sentWhileDragging = connection.presences.size();
  QTest::mouseMove(viewport(), screenOf({190, 150}));
  page->state().update([] {});  // a rebuild in the middle of the drag
  afterFrame();
  EXPECT_EQ(connection.presences.back().activity, PeerActivity::dragging);
  for (std::size_t i = sentWhileDragging; i < connection.presences.size(); ++i) {
    EXPECT_EQ(connection.presences[i].activity, PeerActivity::dragging) << "for the whole drag";
  }
  ASSERT_FALSE(connection.drafts.empty());
  EXPECT_EQ(connection.drafts.back().x, 120);

  QTest::mouseRelease(viewport(), Qt::LeftButton, {}, screenOf({190, 150}));
  afterFrame();
  EXPECT_EQ(connection.presences.back().activity, PeerActivity::selected);
  EXPECT_TRUE(connection.drafts.back().endsDraft());
}

TEST_F(BrainstormCanvasTest, ABackgroundTapClearsTheSelection) {
  putBrainstorm("b");
  select("b");
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, screenOf({170, 130}));
  EXPECT_EQ(p.state().selection().ids().size(), 1u);
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(700, 600));
  EXPECT_TRUE(p.state().selection().ids().empty());
}

// The node views follow the selection's and the pen's signals, not a comparison of what they
// were built from: each change reaches them, also one made outside an update that a store then
// shows, and a pan leaves what they show but the view alone.
TEST_F(BrainstormCanvasTest, TheNodeViewsShowWhatTheSelectionAndPenGroupsSayChanged) {
  putBrainstorm("b");
  select("b");
  putNode("a", "b", 100, 100);
  putNode("z", "b", 400, 100);
  BrainstormCanvas& p = showPage();
  BrainstormCanvasState& s = p.state();
  const auto shown = [&](const std::string& id) { return p.nodeView(id)->inputs(); };

  s.update([&] { s.selection().select({"a"}); });
  EXPECT_TRUE(shown("a").selected);
  EXPECT_FALSE(shown("z").selected);
  s.update([&] { s.selection().previewColor(ColorPreview{.fill = true, .colorIndex = 3}); });
  EXPECT_EQ(shown("a").fillPreview, std::optional<std::int64_t>(3));
  EXPECT_EQ(shown("z").fillPreview, std::nullopt);
  s.update([&] { s.pen().setActive(true); });
  EXPECT_TRUE(shown("a").penActive && shown("z").penActive);
  s.update([&] { s.view().panBy({30, 0}); });
  EXPECT_TRUE(shown("a").selected && shown("a").penActive);

  s.selection().select({"z"});
  const std::string added = container.notifier(nodesProvider).addNode(0, "n", "b", 700, 100).id();
  afterFrame();
  ASSERT_NE(p.nodeView(added), nullptr);
  EXPECT_FALSE(shown("a").selected);
  EXPECT_TRUE(shown("z").selected);
}

// A change of the selection reaches only the views whose selected state it changed; every other
// view must already show the selection of now, whatever came before.
TEST_F(BrainstormCanvasTest, EveryNodeViewShowsTheSelectionAfterEachKindOfChange) {
  putBrainstorm("b");
  select("b");
  for (const char* id : {"a", "c", "d", "z"}) putNode(id, "b", 100 + 150 * (*id - 'a'), 100);
  BrainstormCanvas& p = showPage();
  BrainstormCanvasState& s = p.state();
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  const auto expectViewsShowSelection = [&](const std::string& step) {
    const CanvasSelection& selection = s.selection();
    for (const MindMapNode& node : p.displayedNodes()) {
      const NodeView* view = p.nodeView(node.id());
      ASSERT_TRUE(view) << step << ": " << node.id();
      const NodeViewInputs& in = view->inputs();
      const bool selected = selection.contains(node.id());
      const std::optional<ColorPreview>& preview = selected ? selection.colorPreview() : std::nullopt;
      EXPECT_EQ(in.selected, selected) << step << ": " << node.id();
      EXPECT_EQ(in.onlySelected, selected && selection.ids().size() == 1) << step << ": " << node.id();
      EXPECT_EQ(in.fillPreview, preview && preview->fill ? std::optional(preview->colorIndex) : std::nullopt)
          << step << ": " << node.id();
      EXPECT_EQ(in.borderPreview, preview && !preview->fill ? std::optional(preview->colorIndex) : std::nullopt)
          << step << ": " << node.id();
      EXPECT_EQ(in.editRequested, selection.editRequest() == node.id()) << step << ": " << node.id();
    }
  };
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"select all", [&] { QTest::keyClick(p.canvasView(), Qt::Key_A, Qt::ControlModifier); }},
      {"paste: the copies in, the rest out",
       [&] { p.clipboard().pasteNodes({*storedNode("a"), *storedNode("c")}, QPointF(100, 400)); }},
      {"the paste undone, its copies still named", [&] { nodes.undoCanvas(); }},
      {"one node", [&] { s.update([&] { s.selection().select({"a"}); }); }},
      {"a second one beside it", [&] { s.update([&] { s.selection().add("c"); }); }},
      {"the second one out again", [&] { s.update([&] { s.selection().toggle("c"); }); }},
      {"a fill preview", [&] { s.update([&] { s.selection().previewColor(ColorPreview{.fill = true, .colorIndex = 3}); }); }},
      {"others under the preview", [&] { s.update([&] { s.selection().select({"c", "d"}); }); }},
      {"a border preview", [&] { s.update([&] { s.selection().previewColor(ColorPreview{.fill = false, .colorIndex = 5}); }); }},
      {"no preview", [&] { s.update([&] { s.selection().previewColor(std::nullopt); }); }},
      {"an edit request", [&] { s.update([&] { s.selection().requestEdit("z"); }); }},
      {"the request passed on", [&] { s.update([&] { s.selection().requestEdit("d"); }); }},
      {"changed outside an update, then a node stored", [&] {
         s.selection().select({"z"});
         s.selection().clearEditRequest();
         nodes.moveNode("a", 120, 110);
       }},
      {"the pen on with a node selected", [&] { s.update([&] { s.pen().setActive(true); }); }},
      {"nothing", [&] { s.update([&] { s.selection().clearNodes(); }); }},
  };
  p.canvasView()->setFocus();
  for (const auto& [step, change] : steps) {
    change();
    afterFrame();
    expectViewsShowSelection(step);
  }
}

TEST_F(BrainstormCanvasTest, ARotatedSelectedNodeShowsFillBorderAndHandles) {
  putBrainstorm("b");
  select("b");
  nodesBox().put(testing::testNodeAt("n", "b", 300, 250).copyWith(
      {.label = "Rotated idea", .colorIndex = 1, .width = 200, .height = 80, .strokeWidth = 3,
       .rotation = std::numbers::pi / 9, .fillColorIndex = 2}));
  BrainstormCanvas& p = showPage();
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, screenOf({400, 290}));
  afterFrame();
  ASSERT_EQ(p.state().selection().ids().size(), 1u);
  testing::saveScreenshot(p, "brainstorm_rotated_selected_node");
  const QImage shot = picture();
  NodeView* view = p.nodeView("n");
  auto pixelAt = [&](const QPointF& local) {
    return shot.pixelColor(p.canvasView()->mapFromScene(view->mapToScene(local)));
  };
  // Whether a pixel along the local segment shows the colour (antialiased edges blend).
  auto seenAlong = [&](QPointF from, QPointF to, const QColor& colour) {
    for (double t = 0; t <= 1; t += 0.05) {
      const QColor seen = pixelAt(from + (to - from) * t);
      if (std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
              std::abs(seen.blue() - colour.blue()) < 24) {
        return true;
      }
    }
    return false;
  };
  // Local box: the body at (36, 36), 200 × 80, the ring at (24, 24), the handle at (19, 19).
  EXPECT_EQ(pixelAt({36 + 30, 36 + 40}).rgb(), colorForIndex(2).rgb()) << "fill";
  EXPECT_TRUE(seenAlong({86, 31}, {86, 42}, colorForIndex(1))) << "border across the top edge";
  EXPECT_TRUE(seenAlong({17, 24}, {31, 24}, resolveAccentColor(paletteOf()))) << "topLeft handle";
  EXPECT_FALSE(seenAlong({60, 5}, {60, 20}, resolveAccentColor(paletteOf()))) << "nothing above the ring";
}


TEST_F(BrainstormCanvasTest, ADragFromASideAnchorSnapsOntoAnotherNodesAnchorAndConnectsThem) {
  putBrainstorm("b");
  select("b");
  putNode("a", "b", 100, 100);
  putNode("t", "b", 500, 100);
  BrainstormCanvas& p = showPage();
  // A click near the right edge selects the node and shows the anchor next to the pointer.
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, screenOf({230, 130}));
  afterFrame();
  const QPoint anchor = screenOfItem(p.nodeView("a")->anchor(ConnectionSide::right));
  QTest::mousePress(viewport(), Qt::LeftButton, {}, anchor);
  QTest::mouseMove(viewport(), anchor + QPoint(100, 20));
  afterFrame();
  EXPECT_TRUE(p.state().linkDrag().active());
  EXPECT_EQ(p.state().linkDrag().snapTarget(), std::nullopt);
  ASSERT_TRUE(p.connectionsLayer()->painter());
  EXPECT_EQ(p.connectionsLayer()->painter()->draftSource, "a");

  // Within 28 px of the left anchor (500, 130) of "t": the draft snaps, fading in over 150 ms.
  QTest::mouseMove(viewport(), screenOf({510, 140}));
  afterFrame();
  EXPECT_EQ(p.state().linkDrag().snapTarget(), (NodeAnchor{"t", ConnectionSide::left}));
  EXPECT_EQ(p.snapAnimation()->state(), QAbstractAnimation::Running);
  EXPECT_EQ(p.snapAnimation()->endValue().toDouble(), 1.0);
  testing::finishAnimations(p);
  EXPECT_EQ(p.connectionSnap(), 1.0);
  EXPECT_EQ(p.connectionsLayer()->painter()->connectionSnap, 1.0);

  QTest::mouseRelease(viewport(), Qt::LeftButton, {}, screenOf({510, 140}));
  afterFrame();
  EXPECT_THAT(storedNode("a")->connections(), ElementsAre("t:right:left"));
  EXPECT_EQ(p.state().linkDrag().sourceId(), std::nullopt);
  EXPECT_EQ(p.snapAnimation()->endValue().toDouble(), 0.0);
}

// The page repaints what a store changed, not all of it: overlapping nodes keep their order
// there, and a store far away leaves them as they were.
TEST_F(BrainstormCanvasTest, AStoreRepaintsOverlappingNodesInTheirOrder) {
  putBrainstorm("b");
  select("b");
  putNode("a", "b", 100, 100);
  putNode("c", "b", 160, 110);
  putNode("z", "b", 600, 400);
  BrainstormCanvas& p = showPage();
  afterFrame();
  // The later node lies over the earlier one: a's right edge is hidden under c's face.
  const auto aEdgeUnderC = [&] { return picture().pixelColor(p.canvasView()->mapTo(&p, screenOf({240, 145}))); };
  const QColor before = aEdgeUnderC();
  const QColor face = picture().pixelColor(p.canvasView()->mapTo(&p, screenOf({230, 165})));
  EXPECT_EQ(before, face) << "c covers a";
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  for (const auto& [id, x, y] : {std::tuple("z", 620.0, 420.0), std::tuple("a", 102.0, 100.0), std::tuple("c", 162.0, 110.0)}) {
    nodes.moveNode(id, x, y);
    afterFrame();
    testing::finishAnimations(p);
    afterFrame();
    EXPECT_EQ(aEdgeUnderC(), face) << "after a store of " << id;
  }
}

// Nodes the holder adds and removes reach the page as views put in and taken out where they stand:
// the displayed list stays the holder's order, and every view lies over those before it.
TEST_F(BrainstormCanvasTest, AddedAndRemovedNodesKeepTheViewsInTheHoldersOrder) {
  putBrainstorm("b");
  select("b");
  putNode("a", "b", 100, 100);
  putNode("c", "b", 160, 110);
  putNode("d", "b", 220, 120);
  BrainstormCanvas& p = showPage();
  afterFrame();
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  const auto expectHoldersOrder = [&](const std::string& step) {
    std::vector<std::string> held;
    for (const MindMapNode& node : container.read(nodesProvider)) {
      if (node.mindmapId() == "b") held.push_back(node.id());
    }
    std::vector<std::string> shown;
    std::optional<std::pair<double, double>> below;
    for (const MindMapNode& node : p.displayedNodes()) {
      shown.push_back(node.id());
      const NodeView* view = p.nodeView(node.id());
      ASSERT_TRUE(view) << step << ": " << node.id();
      EXPECT_EQ(view->inputs().node.x(), node.x()) << step;
      const std::pair<double, double> stacked(view->parentItem()->zValue(), view->zValue());
      if (below) {
        EXPECT_LT(*below, stacked) << step << ": " << node.id() << " lies over the node before it";
      }
      below = stacked;
    }
    EXPECT_EQ(shown, held) << step;
  };
  const std::string e = nodes.addNode(0, "e", "b", 250, 130).id();
  afterFrame();
  expectHoldersOrder("an added node");
  nodes.deleteNode("c");
  afterFrame();
  EXPECT_EQ(p.nodeView("c"), nullptr);
  expectHoldersOrder("a removed node");
  nodes.addNode(0, "f", "b", 280, 140);
  nodes.moveNode("a", 110, 100);
  afterFrame();
  expectHoldersOrder("an added and a moved node");
  nodes.deleteNode(e);
  nodes.deleteNode("a");
  afterFrame();
  EXPECT_EQ(p.nodeView("a"), nullptr);
  expectHoldersOrder("two removed nodes");
  // A paste's batch, more nodes than stand between two shown ones, then some of them and an old
  // one taken out together.
  std::vector<MindMapNode> batch;
  for (int i = 0; i < 80; ++i) {
    MindMapNode node = nodes.newNode({.label = "p",
                                      .colorIndex = 0,
                                      .size = "medium",
                                      .parentId = std::nullopt,
                                      .x = 10.0 * i,
                                      .y = 300,
                                      .mindmapId = "b",
                                      .shape = "rounded",
                                      .imagePath = std::nullopt,
                                      .width = 140,
                                      .height = 60,
                                      .connectedTo = {},
                                      .description = std::nullopt});
    // Each aims at the one before, as a paste's copies aim at each other.
    if (!batch.empty()) node = node.copyWith({.connectedTo = std::vector<std::string>{batch.back().id()}});
    batch.push_back(std::move(node));
  }
  nodes.updateNodes(batch);
  afterFrame();
  expectHoldersOrder("a batch of added nodes");
  std::vector<std::string> gone{"d", batch[79].id()};
  for (int i = 3; i < 60; i += 5) gone.push_back(batch[i].id());
  nodes.deleteNodes(gone);
  afterFrame();
  EXPECT_EQ(p.nodeView(batch[43].id()), nullptr);
  EXPECT_EQ(p.nodeView("d"), nullptr);
  expectHoldersOrder("a batch of removed nodes");
}

// A connection drag's moves reach the other nodes' views only as a pointer: their anchors show
// while it is within 60 px of the node and hide when it leaves, however it got there.
TEST_F(BrainstormCanvasTest, AConnectionDragShowsATargetsAnchorsOnlyWhileThePointerIsNear) {
  putBrainstorm("b");
  select("b");
  putNode("a", "b", 100, 100);
  putNode("t", "b", 500, 100);
  BrainstormCanvas& p = showPage();
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, screenOf({230, 130}));
  afterFrame();
  const QPoint anchor = screenOfItem(p.nodeView("a")->anchor(ConnectionSide::right));
  QTest::mousePress(viewport(), Qt::LeftButton, {}, anchor);
  const auto shownAfterMoveTo = [&](QPointF canvasPoint) {
    QTest::mouseMove(viewport(), screenOf(canvasPoint));
    afterFrame();
    const SideAnchorItem* top = p.nodeView("t")->anchor(ConnectionSide::top);
    return top && top->isVisible();
  };
  const struct {
    QPointF at;
    bool shown;
  } moves[] = {
      {{300, 300}, false}, {{320, 310}, false}, {{480, 80}, true}, {{470, 90}, true},
      {{300, 300}, false}, {{690, 60}, true},   {{900, 400}, false},
  };
  for (const auto& move : moves) {
    EXPECT_EQ(shownAfterMoveTo(move.at), move.shown) << move.at.x() << "," << move.at.y();
  }
  ASSERT_TRUE(p.state().linkDrag().active());
  // A pan under the held pointer brings the target near it, and takes it away again.
  QTest::mouseMove(viewport(), screenOf({300, 300}));
  afterFrame();
  const QPointF under = QPointF(300 - 560, 300 - 110) * p.state().view().scale();
  const auto panBy = [&](QPointF by) {
    p.state().update([&] { p.state().view().panBy(by); });
    afterFrame();
    const SideAnchorItem* top = p.nodeView("t")->anchor(ConnectionSide::top);
    return top && top->isVisible();
  };
  EXPECT_TRUE(panBy(under));
  EXPECT_FALSE(panBy(-under));
  // Back on the start, the release makes nothing; the drag is over for every view it passed, so
  // a hover shows the target's anchors again.
  QTest::mouseMove(viewport(), anchor);
  QTest::mouseRelease(viewport(), Qt::LeftButton, {}, anchor);
  afterFrame();
  ASSERT_EQ(container.read(nodesProvider).size(), 2u);
  EXPECT_TRUE(shownAfterMoveTo({570, 106}));
}

TEST_F(BrainstormCanvasTest, ADragFromAnAnchorToEmptyCanvasCreatesAConnectedNodeThatOpensItsEditor) {
  putBrainstorm("b");
  select("b");
  putNode("a", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, screenOf({170, 130}));
  afterFrame();
  const QPoint anchor = screenOfItem(p.nodeView("a")->anchor(ConnectionSide::bottom));
  drag(anchor, anchor + QPoint(0, 200));
  const std::vector<MindMapNode>& nodes = container.read(nodesProvider);
  ASSERT_EQ(nodes.size(), 2u);
  const MindMapNode& made = nodes[0].id() == "a" ? nodes[1] : nodes[0];
  EXPECT_THAT(storedNode("a")->connections(), ElementsAre(made.id() + ":bottom:top"));
  EXPECT_EQ(p.state().selection().ids(), std::set<std::string>{made.id()});
  ASSERT_TRUE(p.nodeView(made.id()));
  EXPECT_TRUE(p.nodeView(made.id())->isEditing());
}

TEST_F(BrainstormCanvasTest, APressOnAConnectionSelectsItUnlessANodeUnderItTakesThePress) {
  putBrainstorm("b");
  select("b");
  nodesBox().put(testing::testNodeAt("a", "b", 100, 100).copyWith(
      {.width = 140, .height = 60, .connections = std::vector<std::string>{"t:right:left"}}));
  putNode("t", "b", 600, 100);
  BrainstormCanvas& p = showPage();
  // The connection runs straight along y = 130 from (250, 130) to (590, 130).
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, screenOf({420, 132}));
  afterFrame();
  EXPECT_EQ(p.state().connectionSelection().selected(), (ConnectionRoute{"a", ConnectionSide::right, "t", ConnectionSide::left}));
  EXPECT_TRUE(p.state().selection().ids().empty());

  putNode("over", "b", 380, 100, 80, 60);
  container.notifier(nodesProvider).reloadNodes();
  afterFrame();
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, screenOf({420, 132}));
  afterFrame();
  EXPECT_EQ(p.state().selection().ids(), std::set<std::string>{"over"});
  EXPECT_EQ(p.state().connectionSelection().selected(), std::nullopt);
}

MindMapNode penStrokeNode(const std::string& id, const std::string& kind, const std::string& points, double x,
                          double y, std::int64_t color) {
  MindMapNode::Fields fields = testing::testNodeAt(id, "b", x, y).fields();
  fields.shape = "pen";
  fields.size = kind;
  fields.width = 120;
  fields.height = 90;
  fields.penPoints = points;
  fields.strokeWidth = 3;
  fields.colorIndex = color;
  return MindMapNode(std::move(fields));
}

TEST_F(BrainstormCanvasTest, ConnectionsAndPenStrokesOfEveryKindAreDrawnInViewPixels) {
  putBrainstorm("b");
  select("b");
  uiStateBox()->putValue(store::Key("brainstormView:b"), store::Value(store::RealList{20, 10, 1}));
  nodesBox().put(testing::testNodeAt("a", "b", 40, 40).copyWith(
      {.label = "Source", .colorIndex = 3, .width = 140, .height = 60,
       .connectedTo = std::vector<std::string>{"legacy"},
       .connections = std::vector<std::string>{"t:right:left:4", "s:bottom:top", "t:right:top"}}));
  nodesBox().put(testing::testNodeAt("t", "b", 420, 60).copyWith({.label = "Coloured", .width = 140, .height = 60}));
  nodesBox().put(testing::testNodeAt("s", "b", 120, 260).copyWith({.label = "Selected", .width = 140, .height = 60}));
  nodesBox().put(testing::testNodeAt("legacy", "b", 420, 240).copyWith({.label = "Legacy", .width = 140, .height = 60}));
  const char* kinds[] = {"linie", "ellipse", "rechteck", "dreieck", "vieleck", "bogen", "kurve"};
  const char* points[] = {"0,0 1,1", "0,0 1,1", "0,0 1,1", "0.5,0 1,1 0,1", "0.5,0 1,0.4 0.8,1 0.2,1 0,0.4",
                          "0,1 0.5,0 1,1", "0,0.5 0.2,0 0.4,1 0.6,0 0.8,1 1,0.5"};
  for (int i = 0; i < 7; ++i) {
    nodesBox().put(penStrokeNode(std::string("pen-") + kinds[i], kinds[i], points[i], 20 + i * 135, 430, i + 1));
  }
  BrainstormCanvas& p = showPage();
  p.state().update([&] {
    p.state().connectionSelection().select(ConnectionRoute{"a", ConnectionSide::bottom, "s", ConnectionSide::top});
  });
  afterFrame();
  testing::saveScreenshot(p, "brainstorm_connections_and_strokes");
  const QImage shot = picture();
  auto near = [](const QColor& seen, const QColor& wanted) {
    return std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) +
               std::abs(seen.blue() - wanted.blue()) < 40;
  };
  auto seenInColumn = [&](int x, int fromY, int toY, const QColor& wanted) {
    for (int y = fromY; y <= toY; ++y) {
      if (near(shot.pixelColor(x, y), wanted)) return true;
    }
    return false;
  };
  // The coloured connection between the right anchor (210, 80) and the left anchor (430, 100), at
  // opacity 0.8 over the page.
  EXPECT_TRUE(seenInColumn(330, 80, 100, lerpColor(paletteOf().preset.page, colorForIndex(4), 0.8)));
  // The selected one runs down from the bottom anchor (110, 110) in the accent colour.
  EXPECT_TRUE(near(shot.pixelColor(20 + 110, 10 + 120), resolveAccentColor(paletteOf())));
  // The linie stroke from (20, 430) to (140, 520), 3 units wide.
  EXPECT_TRUE(near(shot.pixelColor(20 + 80, 10 + 475), colorForIndex(1)));
}

TEST_F(BrainstormCanvasTest, ConnectionsMeasureInViewPixelsAtEveryZoom) {
  putBrainstorm("b");
  select("b");
  uiStateBox()->putValue(store::Key("brainstormView:b"), store::Value(store::RealList{10, 20, 2}));
  nodesBox().put(testing::testNodeAt("a", "b", 0, 0).copyWith(
      {.width = 100, .height = 50, .connections = std::vector<std::string>{"t:right:left"}}));
  putNode("t", "b", 300, 0, 100, 50);
  BrainstormCanvas& p = showPage();
  ASSERT_EQ(p.state().view().scale(), 2);
  const QImage shot = picture();
  const QColor page = paletteOf().preset.page;
  // The anchors (110, 25) and (290, 25) show at y = 25 × 2 + 20; the line is k × 2 = 3 px wide.
  EXPECT_NE(shot.pixelColor(400, 70).rgb(), page.rgb());
  EXPECT_EQ(shot.pixelColor(400, 73).rgb(), page.rgb());
  EXPECT_EQ(shot.pixelColor(400, 67).rgb(), page.rgb());
}

TEST_F(BrainstormCanvasTest, APenDragDrawsAStrokeThatStaysAsAPenNode) {
  putBrainstorm("b");
  select("b");
  putNode("n", "b", 600, 400);
  BrainstormCanvas& p = showPage();
  p.state().update([&] { p.state().pen().setActive(true); });
  auto penNodes = [&] {
    std::vector<MindMapNode> pens = nodesBox().values();
    std::erase_if(pens, [](const MindMapNode& node) { return !isPenNode(node); });
    return pens;
  };
  // A wave from (150, 300) to (550, 300), away from the node.
  auto wave = [](int x) { return QPoint(x, 300 + static_cast<int>(60 * std::sin((x - 150) / 60.0))); };
  QTest::mousePress(viewport(), Qt::LeftButton, {}, wave(150), 5);
  for (int x = 160; x <= 550; x += 10) QTest::mouseMove(viewport(), wave(x), 16);
  afterFrame();
  ASSERT_TRUE(p.state().stroke().points());
  ASSERT_TRUE(p.strokesLayer()->painter());
  EXPECT_TRUE(p.strokesLayer()->painter()->liveStroke);
  testing::saveScreenshot(p, "brainstorm_pen_stroke");
  QTest::mouseRelease(viewport(), Qt::LeftButton, {}, wave(550), 16);
  afterFrame();

  const std::vector<MindMapNode> pens = penNodes();
  ASSERT_EQ(pens.size(), 1u);
  EXPECT_EQ(pens.front().size(), "kurve");
  // The press and the 40 moves, and the release point too when the smoothed line still lagged
  // behind it by more than a still hand moves (that depends on the moves' timing).
  const std::size_t points = penStrokePoints(pens.front()).size();
  EXPECT_GE(points, 41u);
  EXPECT_LE(points, 42u);
  EXPECT_FALSE(p.state().stroke().points());
  EXPECT_FALSE(p.strokesLayer()->painter()->liveStroke);
  EXPECT_TRUE(p.state().selection().ids().empty());
  // The stored stroke is drawn in the pen's colour, opaque white, where it starts.
  const QColor start = picture().pixelColor(151, 300);
  EXPECT_GT(start.red() + start.green() + start.blue(), 3 * 200) << start.name().toStdString();

  // A viewer's drag draws nothing.
  becomeViewer();
  drag(QPoint(150, 500), QPoint(300, 520));
  EXPECT_EQ(penNodes().size(), 1u);
}

TEST_F(BrainstormCanvasTest, ThePenToolbarShowsWhileThePenIsOnAndItsChoicesSwitchTheEraserOff) {
  putBrainstorm("b");
  select("b");
  BrainstormCanvas& p = showPage();
  PenToolbar* toolbar = p.penToolbarDock().toolbar();
  EXPECT_FALSE(toolbar->isVisible());
  p.state().update([&] { p.state().pen().setActive(true); });
  ASSERT_TRUE(toolbar->isVisible());
  EXPECT_EQ(toolbar->mapTo(page, toolbar->panelRect().topLeft()), QPoint(80, 64));
  container.notifier(sidebarOpenProvider).set(true);
  QVariantAnimation* glide = p.toolbarDock()->moveAnimation();
  glide->setCurrentTime(glide->duration() / 2);
  const int halfway = toolbar->mapTo(page, toolbar->panelRect().topLeft()).x();
  EXPECT_GT(halfway, 80) << "it glides with the canvas toolbar";
  EXPECT_LT(halfway, 304);
  glide->setCurrentTime(glide->duration());
  EXPECT_EQ(toolbar->mapTo(page, toolbar->panelRect().topLeft()), QPoint(304, 64));

  QTest::mouseClick(toolbar->eraserButton(), Qt::LeftButton, {}, toolbar->eraserButton()->rect().center());
  EXPECT_TRUE(p.state().pen().erasing());
  toolbar->widthSlider()->setValue(550);
  EXPECT_EQ(p.state().pen().width(), 5.5);
  EXPECT_FALSE(p.state().pen().erasing());
  EXPECT_EQ(toolbar->widthText()->text(), "5.5");
  QTest::mouseClick(toolbar->eraserButton(), Qt::LeftButton, {}, toolbar->eraserButton()->rect().center());
  emit toolbar->colorButton()->selected(2);
  EXPECT_EQ(p.state().pen().color(), 2);
  EXPECT_FALSE(p.state().pen().erasing());
  afterFrame();
  testing::saveScreenshot(p, "brainstorm_pen_toolbar");

  p.state().update([&] { p.state().pen().setActive(false); });
  EXPECT_FALSE(toolbar->isVisible());
}

TEST_F(BrainstormCanvasTest, DeleteTakesTheSelectedConnectionBeforeTheNodesAndBackspaceEditsALabel) {
  putBrainstorm("b");
  select("b");
  nodesBox().put(testing::testNodeAt("a", "b", 100, 100).copyWith(
      {.label = "abc", .width = 140, .height = 60, .connections = std::vector<std::string>{"t:right:left"}}));
  putNode("t", "b", 500, 100);
  BrainstormCanvas& p = showPage();
  p.state().update([&] {
    p.state().selection().select({"a", "t"});
    p.state().connectionSelection().select(ConnectionRoute{"a", ConnectionSide::right, "t", ConnectionSide::left});
  });
  p.canvasView()->setFocus();
  QTest::keyClick(p.canvasView(), Qt::Key_Delete);
  EXPECT_TRUE(storedNode("a")->connections().empty());
  EXPECT_EQ(p.state().selection().ids(), (std::set<std::string>{"a", "t"}));
  EXPECT_EQ(p.state().connectionSelection().selected(), std::nullopt);

  NodeView* view = p.nodeView("a");
  view->startLabelEditing();
  afterFrame();
  ASSERT_TRUE(p.state().isEditingText());
  QTest::keyClick(p.canvasView(), Qt::Key_End);
  QTest::keyClick(p.canvasView(), Qt::Key_Backspace);
  EXPECT_TRUE(storedNode("a"));
  EXPECT_EQ(view->editor()->toPlainText(), "ab");
  // Escape also while editing: the selection goes and the pen turns off.
  p.state().update([&] { p.state().pen().setActive(true); });
  QTest::keyClick(p.canvasView(), Qt::Key_Escape);
  EXPECT_TRUE(p.state().selection().ids().empty());
  EXPECT_FALSE(p.state().pen().active());
}

TEST_F(BrainstormCanvasTest, ShortcutsSelectAllDeleteOnlyTheShownBrainstormAndUndoClearsTheSelection) {
  putBrainstorm("b");
  putBrainstorm("other");
  select("b");
  putNode("n1", "b", 100, 100);
  putNode("n2", "b", 300, 100);
  putNode("elsewhere", "other", 0, 0);
  BrainstormCanvas& p = showPage();
  p.canvasView()->setFocus();
  QTest::keyClick(p.canvasView(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(p.state().selection().ids(), (std::set<std::string>{"n1", "n2"}));
  p.state().update([&] { p.state().selection().add("elsewhere"); });
  QTest::keyClick(p.canvasView(), Qt::Key_Backspace);
  EXPECT_FALSE(storedNode("n1"));
  EXPECT_FALSE(storedNode("n2"));
  EXPECT_TRUE(storedNode("elsewhere"));
  EXPECT_TRUE(p.state().selection().ids().empty());

  p.state().update([&] { p.state().selection().select({"ghost"}); });
  QTest::keyClick(p.canvasView(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(storedNode("n1"));
  EXPECT_TRUE(p.state().selection().ids().empty());
}

TEST_F(BrainstormCanvasTest, AHeldZoomKeyZoomsAtOnceAndItsReleaseStopsTheRepeat) {
  putBrainstorm("b");
  select("b");
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  p.canvasView()->setFocus();
  QTest::keyPress(p.canvasView(), Qt::Key_W, Qt::AltModifier);
  EXPECT_GT(p.state().view().scale(), 1.0);
  EXPECT_TRUE(p.state().keys().zoomKey());
  QTest::keyRelease(p.canvasView(), Qt::Key_W, Qt::AltModifier);
  EXPECT_FALSE(p.state().keys().zoomKey());
}

TEST_F(BrainstormCanvasTest, TheWheelZoomsAboutThePointerAndAShiftDragDrawsTheMarquee) {
  putBrainstorm("b");
  select("b");
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  const QPointF pointer(400, 300);
  QWheelEvent down(pointer, viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport(), &down);
  EXPECT_LT(p.state().view().scale(), 1.0);
  EXPECT_NEAR(((pointer - p.state().view().offset()) / p.state().view().scale()).x(), 400, 1e-9);

  QTest::mousePress(viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
  QTest::mouseMove(viewport(), screenOf({150, 150}));
  afterFrame();
  ASSERT_TRUE(p.marqueeLayer()->painter());
  testing::saveScreenshot(p, "brainstorm_marquee");
  QTest::mouseRelease(viewport(), Qt::LeftButton, {}, screenOf({150, 150}));
  afterFrame();
  EXPECT_EQ(p.state().selection().ids(), std::set<std::string>{"n"});
  EXPECT_FALSE(p.marqueeLayer()->painter());
}

TEST_F(BrainstormCanvasTest, TheSelectionFrameMovesTheSelectedNodesTogetherAsOneStep) {
  putBrainstorm("b");
  select("b");
  nodesBox().put(testing::testNodeAt("a", "b", 100, 100).copyWith(
      {.width = 140, .height = 60, .connections = std::vector<std::string>{"c:right:left"}}));
  putNode("c", "b", 400, 100);
  BrainstormCanvas& p = showPage();
  p.state().update([&] { p.state().selection().select({"a"}); });
  EXPECT_FALSE(p.selectionFrame()->isVisible());
  p.state().update([&] { p.state().selection().select({"a", "c"}); });
  afterFrame();
  ASSERT_TRUE(p.selectionFrame()->isVisible());
  // The box (100, 100)–(540, 160) grown by 8 px.
  EXPECT_EQ(p.selectionFrame()->frameBoxOnScreen(), QRectF(92, 92, 456, 76));
  testing::saveScreenshot(p, "brainstorm_selection_frame");
  EXPECT_TRUE(std::abs(picture().pixelColor(300, 92).red() - resolveAccentColor(paletteOf()).red()) < 24);

  // Started on the connection between them (y = 130), the drag still moves the selection.
  drag(screenOf({320, 130}), screenOf({370, 160}));
  EXPECT_EQ(storedNode("a")->x(), 150);
  EXPECT_EQ(storedNode("c")->y(), 130);
  EXPECT_EQ(p.state().selection().ids(), (std::set<std::string>{"a", "c"}));
  EXPECT_EQ(container.read(canvasUndoProvider).undo, 1u);
  EXPECT_TRUE(history().openTransactions().empty());
}

}  // namespace
}  // namespace velmora
