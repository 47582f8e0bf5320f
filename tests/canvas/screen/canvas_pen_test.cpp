#include "app/canvas/screen/canvas_pen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/painters/pen_geometry.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_connections.h"
#include "app/canvas/screen/canvas_shape_recognition.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/fakes/scoped_usage_reporter.h"

namespace velmora {
namespace {

constexpr int kPenPrimary = CanvasPointerEvent::kPrimaryButton;

CanvasPointerEvent penEvent(QPointF p, std::int64_t ms, Qt::KeyboardModifiers modifiers = {}) {
  return {p, p, kPenPrimary, modifiers, ms * 1000};
}

// A plain node n1 at (0, 0), 100 × 100, and the pointer steps over a real profile.
class CanvasPenTest : public testing::CanvasProfileTest {
 protected:
  void SetUp() override {
    CanvasProfileTest::SetUp();
    putBrainstorm("b");
    select("b");
    putNode("n1", "b", 0, 0, 100, 100);
    freshScreen();
  }
  void freshScreen() {
    handlers.reset();
    connections.reset();
    state = std::make_unique<BrainstormCanvasState>(container, CanvasViewHooks{});
    connections = std::make_unique<CanvasConnections>(container, *state);
    handlers = std::make_unique<CanvasPointerHandlers>(container, *state, *connections);
  }

  // Press, moves 16 ms apart, release; returns the stroke as it stood before the release.
  std::vector<QPointF> drawThrough(const std::vector<QPointF>& points, Qt::KeyboardModifiers modifiers = {}) {
    handlers->press(penEvent(points.front(), 0, modifiers));
    for (std::size_t i = 1; i < points.size(); ++i) {
      handlers->move(penEvent(points[i], static_cast<std::int64_t>(i) * 16, modifiers));
    }
    const std::vector<QPointF> drawn = state->stroke().points().value_or(std::vector<QPointF>{});
    handlers->release(penEvent(points.back(), static_cast<std::int64_t>(points.size()) * 16, modifiers));
    return drawn;
  }
  std::vector<MindMapNode> penNodes() {
    std::vector<MindMapNode> pens;
    for (const MindMapNode& node : nodesBox().values()) {
      if (isPenNode(node)) pens.push_back(node);
    }
    return pens;
  }
  std::size_t undoSteps() { return container.notifier(canvasUndoProvider).undoStack().size(); }

  testing::ScopedUsageReporter usage{container};
  std::unique_ptr<BrainstormCanvasState> state;
  std::unique_ptr<CanvasConnections> connections;
  std::unique_ptr<CanvasPointerHandlers> handlers;
};

TEST_F(CanvasPenTest, APenDragStoresOneFreeCurveOfItsSmoothedPoints) {
  state->pen().setActive(true);
  state->view().setScale(2);
  state->view().setOffset(QPointF(10, 20));
  const std::vector<QPointF> drawn = drawThrough({{400, 300}, {420, 310}, {460, 330}, {520, 340}, {600, 344}});
  ASSERT_EQ(drawn.size(), 5u);
  // The first point passes the smoother unchanged, in canvas units; the others lag behind.
  EXPECT_EQ(drawn.front(), QPointF(195, 140));
  EXPECT_LT(drawn.back().x(), 295);
  EXPECT_FALSE(state->stroke().points());

  const std::vector<MindMapNode> pens = penNodes();
  ASSERT_EQ(pens.size(), 1u);
  const MindMapNode& pen = pens.front();
  EXPECT_EQ(pen.shape(), "pen");
  EXPECT_EQ(pen.size(), "kurve");
  EXPECT_EQ(pen.colorIndex(), 4294967295);
  EXPECT_EQ(pen.strokeWidth(), 3);
  EXPECT_EQ(pen.label(), "");
  EXPECT_EQ(pen.mindmapId(), "b");
  EXPECT_EQ(QPointF(pen.x(), pen.y()), drawn.front());
  // The smoothed points, then where the button came up: the line reaches the pointer however far
  // the smoothing lagged behind it.
  const std::vector<QPointF> stored = penStrokePoints(pen);
  ASSERT_EQ(stored.size(), drawn.size() + 1);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(stored[i].x(), drawn[i].x(), 1e-3);
    EXPECT_NEAR(stored[i].y(), drawn[i].y(), 1e-3);
  }
  EXPECT_NEAR(stored.back().x(), 295, 1e-3);
  EXPECT_NEAR(stored.back().y(), 162, 1e-3);
  EXPECT_EQ(usage.count("action.pen_draw"), 1);
  EXPECT_EQ(usage.count("action.node_create"), 1);
  EXPECT_EQ(undoSteps(), 1u);

  // A recognised shape is stored instead of the raw stroke.
  handlers->pen().setRecognitionHooks(PenRecognitionHooks{
      .recognizedShape = [] {
        return std::optional<RecognizedShape>(RecognizedShape{StiftForm::ellipse, {{0, 0}, {40, 40}}, true});
      },
  });
  drawThrough({{100, 400}, {150, 450}});
  ASSERT_EQ(penNodes().size(), 2u);
  const MindMapNode circle = penNodes().front().size() == "ellipse" ? penNodes().front() : penNodes().back();
  EXPECT_EQ(circle.size(), "ellipse");
  EXPECT_EQ(circle.penPoints(), "0,0 1,1");
  EXPECT_EQ(circle.width(), 40);
}

TEST_F(CanvasPenTest, PressesThatMayNotDrawStoreNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QPointF from;
    Qt::KeyboardModifiers modifiers;
    bool drawing;
  };
  const std::vector<Case> cases = {
      {"a viewer", [&] { becomeViewer(); }, {400, 300}, {}, false},
      {"with Shift held", [] {}, {400, 300}, Qt::ShiftModifier, false},
      {"the pen off", [&] { state->pen().setActive(false); }, {400, 300}, {}, false},
      {"within 16 px of the selection", [&] { state->selection().select({"n1"}); }, {115, 50}, {}, false},
      {"while a frame transform runs", [&] { state->multiTransform().take(std::vector<MindMapNode>{}); }, {400, 300}, {},
       false},
      {"a click, which is a single point", [] {}, {400, 300}, {}, true},
      {"without a selected brainstorm", [&] { select(std::nullopt); }, {400, 300}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    container.notifier(testing::testCanEdit).set(true);
    select("b");
    freshScreen();
    state->pen().setActive(true);
    c.arrange();
    handlers->press(penEvent(c.from, 0, c.modifiers));
    EXPECT_EQ(state->stroke().points().has_value(), c.drawing);
    if (std::string(c.name).starts_with("a click")) {
      handlers->release(penEvent(c.from, 16));
    } else {
      handlers->move(penEvent(c.from + QPointF(60, 40), 16, c.modifiers));
      handlers->release(penEvent(c.from + QPointF(60, 40), 32, c.modifiers));
    }
    EXPECT_FALSE(state->stroke().points());
    EXPECT_TRUE(penNodes().empty());
    EXPECT_EQ(usage.count("action.pen_draw"), 0);
    EXPECT_EQ(undoSteps(), 0u);
  }
}

TEST_F(CanvasPenTest, AClickSelectsAStrokeAndItsDragIsOneUndoStep) {
  // A free curve: selected alone it shows no frame, which would take the presses on it.
  nodesBox().put(testing::testPenNode("s", "b", "kurve", "0,0 1,0", 200, 200, 100, 1));
  state->selection().select({"n1"});
  state->connectionSelection().select(ConnectionRoute{"n1", ConnectionSide::right, "s", ConnectionSide::left});

  // Shift adds the stroke, and keeps it when it is selected already; no drag starts.
  EXPECT_TRUE(handlers->press(penEvent({250, 211}, 0, Qt::ShiftModifier)));
  handlers->release(penEvent({250, 211}, 10, Qt::ShiftModifier));
  EXPECT_EQ(state->selection().ids(), (std::set<std::string>{"n1", "s"}));
  EXPECT_FALSE(state->connectionSelection().selected());
  EXPECT_FALSE(state->marquee().active());
  EXPECT_FALSE(state->stroke().movingId());
  state->selection().select({"s"});
  EXPECT_TRUE(handlers->press(penEvent({250, 211}, 0, Qt::ShiftModifier)));
  handlers->release(penEvent({250, 211}, 10, Qt::ShiftModifier));
  EXPECT_EQ(state->selection().ids(), std::set<std::string>{"s"});

  // Without Shift it is selected alone and follows the pointer divided by the zoom.
  state->selection().select({"n1"});
  state->view().setScale(2);
  state->view().setOffset(QPointF(-200, -200));  // (200, 200) shows at (200, 200)
  EXPECT_TRUE(handlers->press(penEvent({250, 200}, 0)));
  EXPECT_EQ(state->selection().ids(), std::set<std::string>{"s"});
  handlers->move(penEvent({270, 220}, 16));
  handlers->move(penEvent({310, 260}, 32));
  EXPECT_EQ(storedNode("s")->x(), 230);
  handlers->release(penEvent({310, 260}, 48));
  EXPECT_EQ(QPointF(storedNode("s")->x(), storedNode("s")->y()), QPointF(230, 230));
  EXPECT_EQ(undoSteps(), 1u);
  EXPECT_TRUE(container.notifier(canvasUndoProvider).openTransactions().empty());
  EXPECT_FALSE(state->stroke().movingId());
  EXPECT_TRUE(container.notifier(nodesProvider).undoCanvas());
  EXPECT_EQ(QPointF(storedNode("s")->x(), storedNode("s")->y()), QPointF(200, 200));

  // A stroke that disappears during its drag is left alone.
  EXPECT_TRUE(handlers->press(penEvent({250, 200}, 0)));
  container.notifier(nodesProvider).deleteNode("s");
  handlers->move(penEvent({290, 240}, 16));
  handlers->release(penEvent({290, 240}, 32));
  EXPECT_FALSE(storedNode("s"));
  EXPECT_TRUE(container.notifier(canvasUndoProvider).openTransactions().empty());
}

TEST_F(CanvasPenTest, TheEraserDeletesTouchedStrokesOnlyOneStepPerEvent) {
  // Reach: twice the pen width, at least 6 screen pixels, at every zoom.
  struct Case {
    double width;
    double zoom;
    double pixelsAway;
    bool erased;
  };
  const Case cases[] = {{2, 1, 5.5, true}, {2, 1, 6.5, false}, {2, 3, 5.5, true}, {2, 3, 6.5, false},
                        {5, 1, 9.5, true}, {5, 0.5, 9.5, true}, {5, 0.5, 10.5, false}, {1, 2, 6.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << ", zoom " << c.zoom << ", " << c.pixelsAway << " px");
    nodesBox().put(testing::testPenNode("line", "b", "linie", "0,0 1,0", 200, 300, 100, 1));
    container.notifier(nodesProvider).reloadNodes();
    freshScreen();
    state->pen().setActive(true);
    state->pen().setErasing(true);
    state->pen().setWidth(c.width);
    state->view().setScale(c.zoom);
    handlers->press(penEvent(state->toScreen({250, 300}) + QPointF(0, c.pixelsAway), 0));
    handlers->release(penEvent({0, 0}, 16));
    EXPECT_EQ(!storedNode("line"), c.erased);
    EXPECT_FALSE(state->stroke().points());
  }

  // A drag over two strokes in two moves is two steps; the plain node under it stays, and moves
  // that touch nothing add none.
  container.notifier(canvasUndoProvider).clear();
  nodesBox().put(testing::testPenNode("p", "b", "ellipse", "0,0 1,1", 20, 20, 40, 40));
  nodesBox().put(testing::testPenNode("q", "b", "kurve", "0,0 1,1", 300, 20, 40, 40));
  container.notifier(nodesProvider).reloadNodes();
  freshScreen();
  state->pen().setActive(true);
  state->pen().setErasing(true);
  handlers->press(penEvent({50, 50}, 0));      // inside n1 and the ellipse, on neither outline
  handlers->move(penEvent({61, 61}, 16));      // the ellipse's box corner (60, 60)
  handlers->move(penEvent({200, 200}, 32));    // nothing
  handlers->move(penEvent({320, 40}, 48));     // on the curve
  handlers->release(penEvent({320, 40}, 64));
  EXPECT_FALSE(storedNode("p"));
  EXPECT_FALSE(storedNode("q"));
  EXPECT_TRUE(storedNode("n1"));
  EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(CanvasPenTest, AKnotDragReshapesTheCurveInMemoryAndStoresItOnceAsOneStep) {
  // 21 points from (0, 300) to (200, 300): its knots lie at points 0, 5, 10, 15 and 20.
  std::string points;
  for (int i = 0; i <= 20; ++i) points += (i ? " " : "") + std::to_string(i / 20.0) + ",0";
  nodesBox().put(testing::testPenNode("c", "b", "kurve", points, 0, 300, 200, 1));
  state->selection().select({"c"});
  state->pen().setActive(true);

  // The pen is refused at the knot, so the press drags the knot instead of drawing.
  EXPECT_TRUE(handlers->press(penEvent({108, 304}, 0)));
  EXPECT_FALSE(state->stroke().points());
  EXPECT_TRUE(state->knotDrag().active());
  EXPECT_EQ(state->knotDrag().knot(), 2u);
  handlers->move(penEvent({100, 330}, 16));
  handlers->move(penEvent({100, 340}, 32));
  const auto inMemory = [&] {
    for (const MindMapNode& node : container.read(nodesProvider)) {
      if (node.id() == "c") return node;
    }
    return MindMapNode(testing::testNodeAt("none", "b").fields());
  };
  // Each move starts from the points at the start: the knot lands on the pointer, once.
  EXPECT_NEAR(penStrokePoints(inMemory())[10].y(), 340, 1e-3);
  EXPECT_NEAR(penStrokePoints(inMemory())[0].y(), 300, 1e-3);
  EXPECT_EQ(storedNode("c")->height(), 1);
  EXPECT_EQ(undoSteps(), 1u);  // the transaction's snapshot

  handlers->release(penEvent({100, 340}, 48));
  EXPECT_FALSE(state->knotDrag().active());
  EXPECT_FALSE(state->knotDrag().handleIndices());
  EXPECT_NEAR(storedNode("c")->height(), 40, 1e-3);
  EXPECT_EQ(undoSteps(), 1u);
  EXPECT_TRUE(container.notifier(canvasUndoProvider).openTransactions().empty());
  EXPECT_TRUE(container.notifier(nodesProvider).undoCanvas());
  EXPECT_EQ(storedNode("c")->height(), 1);

  // Away from the knots the pen draws as usual, also on a selected curve's far side.
  state->selection().clearNodes();
  EXPECT_TRUE(handlers->press(penEvent({100, 500}, 0)));
  EXPECT_TRUE(state->stroke().points());
}

// The pen on, with the hold tracking on a clock the test steps by hand.
class PenRecognitionTest : public CanvasPenTest {
 protected:
  void SetUp() override {
    CanvasPenTest::SetUp();
    state->pen().setActive(true);
    recognition().setClock([this] { return nowMs; });
  }
  CanvasShapeRecognition& recognition() { return handlers->pen().shapeRecognition(); }
  // Press and moves 16 ms apart on the stroke's clock; the button stays down.
  void drawHeld(const std::vector<QPointF>& points) {
    handlers->press(penEvent(points.front(), nowMs));
    for (std::size_t i = 1; i < points.size(); ++i) {
      nowMs += 16;
      handlers->move(penEvent(points[i], nowMs));
    }
  }
  // The hold timer fires after the pen stayed still.
  void holdStill(std::int64_t ms = CanvasShapeRecognition::kHoldMs) {
    nowMs += ms;
    ASSERT_TRUE(recognition().holdTimer()->isActive());
    recognition().holdTimer()->stop();
    recognition().runRecognition();
  }
  void finishMorph() {
    ASSERT_TRUE(recognition().morphAnimation());
    recognition().morphAnimation()->setCurrentTime(CanvasShapeRecognition::kMorphMs);
    QCoreApplication::processEvents();
  }

  std::int64_t nowMs = 1000;
};

std::vector<QPointF> circleStroke() {
  std::vector<QPointF> points;
  for (int i = 0; i <= 72; ++i) {
    const double a = i * 5.0 * std::numbers::pi / 180;
    points.emplace_back(400 + 80 * std::cos(a), 300 + 80 * std::sin(a));
  }
  return points;
}

TEST_F(PenRecognitionTest, AReleaseDuringTheMorphStoresTheRecognisedCircle) {
  drawHeld(circleStroke());
  EXPECT_FALSE(state->recognition().morph());
  holdStill();
  ASSERT_TRUE(state->recognition().morph());
  EXPECT_EQ(stiftFormText(state->recognition().morph()->shape->kind), "StiftForm.ellipse");
  recognition().morphAnimation()->setCurrentTime(130);
  EXPECT_GT(state->recognition().morph()->progress, 0);
  EXPECT_LT(state->recognition().morph()->progress, 1);
  handlers->release(penEvent(circleStroke().back(), nowMs));

  const std::vector<MindMapNode> pens = penNodes();
  ASSERT_EQ(pens.size(), 1u);
  EXPECT_EQ(pens.front().size(), "ellipse");
  EXPECT_EQ(pens.front().penPoints(), "0,0 1,1");
  EXPECT_NEAR(pens.front().width(), pens.front().height(), 1e-9);
  EXPECT_FALSE(state->recognition().morph());
  EXPECT_FALSE(recognition().morphAnimation());
}

TEST_F(PenRecognitionTest, TheHoldWaitsForStillnessAndAMoveCancelsTheMorph) {
  // Held before the third point: nothing to recognise.
  drawHeld({{100, 100}, {300, 100}});
  holdStill();
  EXPECT_FALSE(state->recognition().morph());
  // Steps over 0.8 px within 4 px of the anchor keep the timer and postpone the run by 150 ms;
  // steps of 0.8 px or less do not count as motion.
  for (const QPointF& p : {QPointF(302, 100), QPointF(303, 101), QPointF(303.5, 101.4)}) {
    nowMs += 16;
    handlers->move(penEvent(p, nowMs));
  }
  EXPECT_TRUE(recognition().holdTimer()->isActive());
  const std::int64_t lastMotion = *state->recognition().lastMotionMs();
  EXPECT_EQ(lastMotion, nowMs - 16);
  nowMs = lastMotion + 100;
  recognition().holdTimer()->stop();
  recognition().runRecognition();
  EXPECT_FALSE(state->recognition().morph());
  EXPECT_EQ(recognition().holdTimer()->interval(), CanvasShapeRecognition::kRecheckMs);
  holdStill(60);
  ASSERT_TRUE(state->recognition().morph());
  EXPECT_EQ(stiftFormText(state->recognition().morph()->shape->kind), "StiftForm.linie");

  // A move during the morph brings the raw stroke back and waits afresh.
  const std::size_t drawn = state->stroke().points()->size();
  nowMs += 16;
  handlers->move(penEvent({303, 120}, nowMs));
  EXPECT_FALSE(state->recognition().morph());
  EXPECT_FALSE(recognition().morphAnimation());
  EXPECT_EQ(state->stroke().points()->size(), drawn + 1);
  EXPECT_EQ(recognition().holdTimer()->interval(), CanvasShapeRecognition::kHoldMs);
}

TEST_F(PenRecognitionTest, ALockedLineFollowsThePointerPastTheDeadZoneAndShiftSnapsIt) {
  std::vector<QPointF> line;
  for (int x = 100; x <= 300; x += 10) line.emplace_back(x, 100);
  drawHeld(line);
  holdStill();
  finishMorph();
  ASSERT_TRUE(state->recognition().lockedShape());
  const RecognizedShape locked = *state->recognition().lockedShape();
  const std::size_t drawn = state->stroke().points()->size();

  // Within 25 px of the lock nothing changes, and no point is added.
  handlers->move(penEvent({310, 110}, nowMs += 16));
  EXPECT_EQ(state->recognition().editedShape()->points, locked.points);
  EXPECT_EQ(state->stroke().points()->size(), drawn);
  // The first move past it is where editing starts; the end then follows the pointer.
  handlers->move(penEvent({300, 140}, nowMs += 16));
  handlers->move(penEvent({300, 180}, nowMs += 16));
  EXPECT_NEAR(state->recognition().editedShape()->points.back().y(), locked.points.back().y() + 40, 1e-6);
  handlers->move(penEvent({300, 180}, nowMs += 16, Qt::ShiftModifier));
  const QPointF d = state->recognition().editedShape()->points.back() - state->recognition().editedShape()->points.front();
  EXPECT_NEAR(std::atan2(d.y(), d.x()) * 180 / std::numbers::pi, 15, 1e-9);
  handlers->release(penEvent({300, 180}, nowMs += 16, Qt::ShiftModifier));

  const std::vector<MindMapNode> pens = penNodes();
  ASSERT_EQ(pens.size(), 1u);
  EXPECT_EQ(pens.front().size(), "linie");
  EXPECT_EQ(parsePenPoints(pens.front().penPoints()).size(), 2u);
  EXPECT_FALSE(state->recognition().lockedShape());
}

}  // namespace
}  // namespace velmora
