/*
 * Plays pen strokes into the canvas viewport as pointer input and compares the kind stored in the
 * resulting pen node with the shape that was drawn. Path builders produce points in viewport
 * pixels, drawn() wraps them into a stroke with a fixed seed, and the fixture sends that stroke
 * and finds the new node in the nodes' box. The page has to be shown, the pen made active and the
 * zoom set before a stroke is sent. Nodes of earlier strokes stay in the box, so a result is
 * recognised by an id that was not there before.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <set>
#include <string>

#include "app/canvas/painters/pen_geometry.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_shape_recognition.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "tests/canvas/screen/canvas_page_test.h"
#include "tests/canvas/screen/drawn_stroke.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using testing::DrawnStroke;
using testing::StrokeRest;

// One row of the shape table. The name only labels a failure, while the kind is compared literally
// with what the stored node's size() returns.
struct DrawnCase {
  const char* name;
  DrawnStroke stroke;
  const char* kind;  // as stored in the pen node's size field
};

// In viewport pixels, not canvas units, so a stroke covers the same pixels at every zoom. A circle
// of radius 60 is therefore 60 units large at zoom 1, 120 at zoom 0.5 and 30 at zoom 2.
const QPointF kDrawingCentre(500, 350);

// Runs clockwise on the screen, where y grows downwards, and does not repeat its first point at
// the end. With startMidSide the stroke begins halfway along the top: a top left of (350, 250) and
// a size of 260 × 160 start at (480, 250), which makes that point an extra vertex on a straight
// side.
std::vector<QPointF> rectanglePath(QPointF topLeft, QSizeF size, bool startMidSide = false) {
  const QPointF tl = topLeft;
  const QPointF tr = topLeft + QPointF(size.width(), 0);
  const QPointF br = topLeft + QPointF(size.width(), size.height());
  const QPointF bl = topLeft + QPointF(0, size.height());
  if (startMidSide) return testing::polygonPath({(tl + tr) / 2, tr, br, bl, tl});
  return testing::polygonPath({tl, tr, br, bl});
}

// Builds a freehand line of 401 points that fits no clean shape. It is computed without
// randomness, so each run draws the same scribble.
std::vector<QPointF> scribblePath() {
  std::vector<QPointF> path;
  for (int i = 0; i <= 400; ++i) {
    const double t = i / 400.0;
    // Drifts 300 px to the right from (350, 350), but the sine of 31 t changes x faster than the
    // drift does, so the line keeps doubling back on itself. The vertical swing stays within 60 px
    // of the centre.
    path.push_back(kDrawingCentre + QPointF(-150 + 300 * t + 40 * std::sin(t * 31), 60 * std::sin(t * 17) * std::cos(t * 7)));
  }
  return path;
}

// Leaves the remaining fields of the stroke at their defaults. Cases that need another wobble,
// jitter or rest time change the returned stroke afterwards.
DrawnStroke drawn(std::vector<QPointF> path, unsigned seed, StrokeRest rest = StrokeRest::still) {
  DrawnStroke stroke;
  stroke.path = std::move(path);
  stroke.seed = seed;
  stroke.rest = rest;
  return stroke;
}

// Everything a user draws with the pen and rests on, as a table; the kinds that must come out the
// same at every zoom are marked by `everyZoom`.
std::vector<std::pair<DrawnCase, bool>> drawnCases() {
  using testing::circlePath;
  using testing::polygonPath;
  using testing::regularPolygon;
  // Closed like the other circles but only 5 px across, and expected as a plain curve: below some
  // size a stroke must not turn into a shape. The wobble is lowered so that it stays small against
  // the radius of 2.5.
  DrawnStroke tiny = drawn(circlePath(kDrawingCentre, 2.5, 0), 9);
  tiny.wobble = 0.5;
  // A shaky hand: every event lands up to 2 px off the circle on its own, and the stroke runs on
  // past its start before it rests.
  auto shaky = [](std::vector<QPointF> path, unsigned seed) {
    DrawnStroke stroke = drawn(std::move(path), seed);
    // Switches the wobble off so that the jitter alone moves the points away from the path.
    stroke.wobble = 0;
    stroke.jitter = 2;
    stroke.restMs = 1200;
    return stroke;
  };
  // Circle angles are in degrees and run clockwise on the screen: 0 is the right, 180 the left and
  // 270 the top. The number after the start angle is the sweep, so 340 leaves a gap of 20 degrees,
  // 385 runs 25 past the start, and 130 stays an open arc. The true or false that ends a row is
  // its everyZoom mark.
  return {
      {{"circle r60 from the right", drawn(circlePath(kDrawingCentre, 60, 0), 1), "ellipse"}, true},
      {{"circle r60 from the top, trembling", drawn(circlePath(kDrawingCentre, 60, 270), 2, StrokeRest::tremble), "ellipse"},
       false},
      {{"circle r25 from the left", drawn(circlePath(kDrawingCentre, 25, 180), 3), "ellipse"}, false},
      {{"circle r150 from below left", drawn(circlePath(kDrawingCentre, 150, 130), 4), "ellipse"}, false},
      {{"circle closing with a gap", drawn(circlePath(kDrawingCentre, 70, 40, 340), 5), "ellipse"}, false},
      {{"circle closing past its start", drawn(circlePath(kDrawingCentre, 70, 300, 385), 6, StrokeRest::tremble), "ellipse"},
       false},
      {{"shaky circle closing 10 degrees past its start", shaky(circlePath(kDrawingCentre, 70, 0, 370), 10), "ellipse"},
       true},
      {{"shaky circle from the top closing 20 degrees past", shaky(circlePath(kDrawingCentre, 70, 270, 380), 9), "ellipse"},
       false},
      {{"shaky circle closed at its start", shaky(circlePath(kDrawingCentre, 70, 120), 8), "ellipse"}, false},
      {{"oval meant as a circle", drawn(circlePath(kDrawingCentre, 60, 90, 360, 1.25), 7), "ellipse"}, false},
      {{"rectangle from a corner", drawn(rectanglePath({400, 290}, {200, 120}), 11), "rechteck"}, true},
      {{"rectangle from a corner, trembling", drawn(rectanglePath({400, 290}, {200, 120}), 12, StrokeRest::tremble),
        "rechteck"},
       false},
      {{"rectangle from the middle of a side", drawn(rectanglePath({350, 250}, {260, 160}, true), 13), "rechteck"},
       false},
      {{"square", drawn(rectanglePath({440, 290}, {120, 120}), 14), "rechteck"}, false},
      {{"triangle", drawn(polygonPath(regularPolygon(kDrawingCentre, 90, 3, -90)), 21), "dreieck"}, true},
      {{"triangle, trembling", drawn(polygonPath({{420, 420}, {600, 410}, {480, 260}}), 22, StrokeRest::tremble),
        "dreieck"},
       false},
      {{"pentagon", drawn(polygonPath(regularPolygon(kDrawingCentre, 100, 5, -90)), 31), "vieleck"}, true},
      {{"open arc", drawn(circlePath(kDrawingCentre + QPointF(0, 80), 120, 200, 130), 41), "bogen"}, false},
      {{"straight line", drawn({kDrawingCentre - QPointF(150, 40), kDrawingCentre + QPointF(150, 40)}, 51), "linie"}, true},
      {{"straight line, trembling", drawn({kDrawingCentre - QPointF(0, 120), kDrawingCentre + QPointF(20, 120)}, 52,
                                          StrokeRest::tremble),
        "linie"},
       false},
      {{"scribble", drawn(scribblePath(), 61), "kurve"}, true},
      {{"tiny stroke", tiny, "kurve"}, false},
  };
}

class CanvasDrawnShapesTest : public testing::CanvasPageTest {
 protected:
  QWidget* viewport() { return page->canvasView()->viewport(); }

  // Draws the stroke and returns the pen node it stored, read back from the nodes' box. A stroke
  // that the machine stalled for as long as a hold, at once or in all, was a held pen or a slow
  // hand to the page: it is drawn again, a few times at most.
  std::optional<MindMapNode> drawAndStore(const DrawnStroke& stroke, const std::function<void()>& beforeRelease = {}) {
    std::optional<MindMapNode> stored;
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::set<std::string> before;
      // Taken anew for each attempt, because a rejected attempt may have left its own pen node in
      // the box, which must not pass for the result of the next one.
      for (const MindMapNode& node : nodesBox().values()) before.insert(node.id());
      const qint64 stalled = testing::drawStroke(viewport(), stroke, beforeRelease);
      testing::runCanvasFrame();
      // Drops what a rejected attempt found. If the last attempt stores no pen node, the caller
      // gets nullopt instead of an outdated node.
      stored.reset();
      for (const MindMapNode& node : nodesBox().values()) {
        if (!before.contains(node.id()) && isPenNode(node)) stored = node;
      }
      // Accepts the attempt only while the stall stays below three quarters of the hold time,
      // which leaves a margin before a pause counts as a hold. After the third attempt the result
      // is returned whatever the stall was.
      if (stalled < CanvasShapeRecognition::kHoldMs * 3 / 4) break;
    }
    return stored;
  }
  void zoomTo(double zoom) {
    // The offset grows with the scale, so canvas point (300, 100) sits in the viewport's top left
    // corner at any zoom. The drawing centre (500, 350) then falls on canvas point (800, 450) at
    // zoom 1 and on (550, 275) at zoom 2.
    page->state().update([&] {
      page->state().view().setScale(zoom);
      page->state().view().setOffset(QPointF(-300 * zoom, -100 * zoom));
    });
    // Lets the view take over the new transform before the next stroke is sent through it.
    testing::runCanvasFrame();
  }
};

TEST_F(CanvasDrawnShapesTest, StrokesDrawnAndHeldStillAreStoredAsTheShapesTheyShow) {
  showPage();
  page->state().update([&] { page->state().pen().setActive(true); });
  // The whole table runs at zoom 1; the other two zooms repeat just the rows marked everyZoom.
  for (const double zoom : {1.0, 0.5, 2.0}) {
    zoomTo(zoom);
    for (const auto& [c, everyZoom] : drawnCases()) {
      if (zoom != 1 && !everyZoom) continue;
      SCOPED_TRACE(std::string(c.name) + " at zoom " + std::to_string(zoom));
      const std::optional<MindMapNode> stored = drawAndStore(c.stroke);
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->size(), c.kind);
    }
  }
}

// However few of its moves reach the page, a stroke reaches the point where the pointer came to
// rest, and the recognition sees it whole.
TEST_F(CanvasDrawnShapesTest, StrokesKeepTheirShapeAndTheirEndWhenTheEventLoopMergesMoves) {
  showPage();
  page->state().update([&] { page->state().pen().setActive(true); });
  zoomTo(1);
  struct Case {
    const char* name;
    DrawnStroke stroke;
    const char* kind;
  };
  const Case shapes[] = {
      {"rectangle", drawn(rectanglePath({400, 290}, {200, 120}), 11), "rechteck"},
      {"circle", drawn(testing::circlePath(kDrawingCentre, 60, 0), 1), "ellipse"},
      {"scribble", drawn(scribblePath(), 61), "kurve"},
  };
  // The pass without merging is the baseline: if it fails too, the merging of moves is not the
  // cause.
  for (const bool mergedMoves : {false, true}) {
    // Copies the case, so the merge settings made below do not leak into the table.
    for (Case c : shapes) {
      SCOPED_TRACE(std::string(c.name) + (mergedMoves ? ", every 3rd to 5th move" : ", every move"));
      if (mergedMoves) {
        c.stroke.mergedMin = 3;
        c.stroke.mergedMax = 5;
      }
      const std::optional<MindMapNode> stored = drawAndStore(c.stroke);
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->size(), c.kind);
      // The end point is compared for the freehand curve only; for the clean shapes the check
      // stops at the kind.
      if (std::string(c.kind) != "kurve") continue;
      const std::vector<QPointF> points = penStrokePoints(*stored);
      ASSERT_FALSE(points.empty());
      // Computes the stroke's events again from the same settings, including the merge range, and
      // takes the last one as the place of rest.
      const QPointF rest = QPointF(testing::strokeEvents(c.stroke).back());
      // Stored points are in canvas units, so the last one is mapped back to the viewport. The
      // tolerance of 0.5 is thus half a pixel on the screen.
      const QPointF end = page->state().toScreen(points.back());
      EXPECT_LT(std::hypot(end.x() - rest.x(), end.y() - rest.y()), 0.5) << "the stroke ends where the pointer rested";
    }
  }
}

TEST_F(CanvasDrawnShapesTest, TheMorphEndsInTheCleanShape) {
  showPage();
  page->state().update([&] { page->state().pen().setActive(true); });
  zoomTo(1);
  const std::pair<const char*, DrawnStroke> shots[] = {
      {"pen_morph_circle", drawn(testing::circlePath(kDrawingCentre, 80, 20), 71)},
      {"pen_morph_rectangle", drawn(rectanglePath({380, 270}, {240, 150}), 72)},
  };
  for (const auto& [name, stroke] : shots) {
    SCOPED_TRACE(name);
    std::optional<StiftForm> locked;
    // Runs after the hold and before the button is released, the moment at which the finished
    // morph can be observed and photographed.
    const std::optional<MindMapNode> stored = drawAndStore(stroke, [&] {
      // Stays unset when no shape is locked, so the assertion below can tell an unfinished morph
      // from a wrong shape.
      if (page->state().recognition().lockedShape()) locked = page->state().recognition().lockedShape()->kind;
      testing::saveScreenshot(*page, name);
    });
    ASSERT_TRUE(locked) << "the morph ran to its end before the release";
    ASSERT_TRUE(stored);
    // Compares the stored kind with the form that was locked, so the release must keep exactly
    // what the morph showed.
    EXPECT_EQ(stored->size(), stiftFormName(*locked));
  }
}

}  // namespace
}  // namespace velmora
