/*
 * Drives a single node view inside a real QGraphicsView with synthetic mouse and key events, then
 * compares the order of its callbacks and the box, angle or pixels it shows. A node normally
 * enters through show(), which lets the steps of the first frame run and then empties `calls`, so
 * that a test sees only what it provokes itself. The callbacks merely record: nothing is stored
 * back, and a test plays the store by passing changed inputs to setInputs(). Work the view puts
 * off until after the frame needs afterFrame() before it can be checked. The theme and the URL
 * opener are shared beyond one test, so a test that replaces them puts them back at its end.
 */
#include "app/canvas/nodes/views/node_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>
#include <QVariantAnimation>
#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "app/canvas/nodes/views/node_handles.h"
#include "app/canvas/nodes/views/link_text.h"
#include "app/canvas/nodes/views/node_label_editor.h"
#include "app/ui/widgets/external_link.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "tests/canvas/test_node.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

// Runs the steps queued for after the frame.
void afterFrame() {
  // The second pass picks up steps that were queued while the first one ran.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// One node view on a scene shown at zoom 1 with the origin at the view's top left; every
// callback is written to `calls`.
class NodeViewTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, not before each, so a test that switches the
  // theme leaves it switched for those after it.
  static void SetUpTestSuite() { testing::useBundledTheme(); }

  NodeViewTest() {
    view.setScene(&scene);
    // Without frame and scroll bars the viewport is the whole 600 × 400 widget, and no border
    // shifts the mouse positions.
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Half a unit smaller than the viewport each way, so the scene fits and the view has nothing
    // to scroll; with the top left alignment scene point (170, 130) is then viewport pixel (170,
    // 130).
    view.setSceneRect(0, 0, 599.5, 399.5);
    view.resize(600, 400);
    view.show();
  }
  ~NodeViewTest() override {
    // Disposing queues closing callbacks that write to this fixture. They are run here, while
    // `calls` and the scene still exist; members are destroyed only after this body.
    if (nodeView) nodeView->dispose();
    afterFrame();
  }

  NodeViewCallbacks recording() {
    NodeViewCallbacks c;
    c.onSelect = [this] { calls.push_back("select"); };
    c.onMoved = [this](double x, double y) { calls.push_back("moved " + pair(x, y)); };
    c.onResized = [this](double w, double h) { calls.push_back("resized " + pair(w, h)); };
    c.onAutoSize = [this](double w, double h) { calls.push_back("autoSize " + pair(w, h)); };
    c.onGestureStart = [this] { calls.push_back("gestureStart"); };
    c.onGestureEnd = [this] { calls.push_back("gestureEnd"); };
    // Only counted: how many live boxes come depends on how many mouse moves arrive, so they would
    // make the expected order of calls brittle.
    c.onLiveRect = [this](const NodeBox&) { ++liveRects; };
    c.onLiveEnd = [this] { calls.push_back("liveEnd"); };
    c.onRotated = [this](double a) { calls.push_back("rotated"); rotated = a; };
    c.onLiveRotation = [this](std::optional<double> a) { calls.push_back(a ? "liveRotation" : "liveRotation none"); };
    c.onLabelChanged = [this](const std::string& label) { calls.push_back("label " + label); };
    c.onEditDone = [this] { calls.push_back("editDone"); };
    c.onEditingChanged = [this](bool on) { calls.push_back(on ? "editing" : "not editing"); };
    c.onCopyDrop = [this](double x, double y) { calls.push_back("copyDrop " + pair(x, y)); };
    // The answer tells the view whether the command took the text; on false the text is kept as an
    // ordinary label.
    c.onTextCommand = [this](const std::string& text) { calls.push_back("command " + text); return commandRuns; };
    return c;
  }
  // Cuts off the fraction, so 150.9 reads "150": an expected call checks whole units only.
  static std::string pair(double a, double b) { return std::to_string(int(a)) + "," + std::to_string(int(b)); }

  NodeView& show(NodeViewInputs inputs) {
    // The view is built with the scene at hand and then added to it; tests that must watch the
    // first frame itself do these steps on their own.
    nodeView = new NodeView(std::move(inputs), recording(), paletteOf(), &scene);
    scene.addItem(nodeView);
    afterFrame();
    // Drops whatever the first frame reported.
    calls.clear();
    return *nodeView;
  }
  static NodeViewInputs inputsOf(MindMapNode node, bool onlySelected = false) {
    // The one flag sets both fields. Tests that grab a resize or rotation handle pass true.
    return NodeViewInputs{.node = std::move(node), .selected = onlySelected, .onlySelected = onlySelected};
  }
  QPoint onScreen(const QPointF& scenePoint) { return view.mapFromScene(scenePoint); }
  void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* port = view.viewport();
    QTest::mousePress(port, Qt::LeftButton, modifiers, onScreen(from));
    // Two moves, halfway and to the end, so that the gesture reports on its way before the final
    // position. They carry no modifiers; the press and the release do.
    QTest::mouseMove(port, onScreen((from + to) / 2));
    QTest::mouseMove(port, onScreen(to));
    QTest::mouseRelease(port, Qt::LeftButton, modifiers, onScreen(to));
  }
  // A move with the button down and modifiers held (QTest's moves carry none).
  void moveWith(const QPointF& to, Qt::KeyboardModifiers modifiers) {
    const QPoint at = onScreen(to);
    // A move changes no button, hence NoButton, while the held left button stands in the set of
    // pressed ones; without it the view would see a hover instead of a drag.
    QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    QCoreApplication::sendEvent(view.viewport(), &move);
  }
  // The calls without the height changes that typing makes.
  std::vector<std::string> callsButResizes() const {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
      // Only the calls named "resized" are dropped; "autoSize" calls would stay in the list.
      if (!call.starts_with("resized")) kept.push_back(call);
    }
    return kept;
  }
  // The middle of an item of the view in scene units.
  static QPointF centreOf(const QGraphicsItem* item) { return item->mapToScene(item->boundingRect().center()); }

  QGraphicsScene scene;
  QGraphicsView view;
  // A test that disposes the view itself sets this to null, or the destructor would dispose it
  // again.
  NodeView* nodeView = nullptr;
  std::vector<std::string> calls;
  int liveRects = 0;
  double rotated = 0;
  bool commandRuns = false;
};

// The node measures 140 × 60 by default, so it spans (100, 100) to (240, 160) and its middle is
// (170, 130), where the body drags press.
const MindMapNode kNode = testing::testNodeAt("n", "b", 100, 100);

TEST_F(NodeViewTest, AStoredMoveBelowFiveUnitsJumpsAndALongerOneGlides) {
  NodeView& v = show(inputsOf(kNode));
  // 3 units from 100 to 103, below the limit of five, so the shown box is there at once.
  v.setInputs(inputsOf(kNode.copyWith({.x = 103})));
  EXPECT_FALSE(v.isGliding());
  EXPECT_EQ(v.shownBox().x, 103);

  // Now 50 units from the shown 103: the box stays there at first and glides to 153.
  v.setInputs(inputsOf(kNode.copyWith({.x = 153})));
  ASSERT_TRUE(v.isGliding());
  EXPECT_EQ(v.moveAnimation()->duration(), 220);
  EXPECT_EQ(v.shownBox().x, 103);
  // Puts the animation at its end by hand, so the test does not wait for real time.
  v.moveAnimation()->setCurrentTime(220);
  EXPECT_EQ(v.shownBox().x, 153);

  NodeViewInputs peer = inputsOf(kNode.copyWith({.x = 400}));
  // The jump of 247 units would glide if it came from the store; the draft flag alone makes the
  // box follow directly.
  peer.peerDraft = true;
  v.setInputs(peer);
  EXPECT_FALSE(v.isGliding()) << "a member's drag is followed as it comes";
  EXPECT_EQ(v.shownBox().x, 400);
}

TEST_F(NodeViewTest, ABodyDragReportsLiveBoxesAndEndsWithMoveLiveEndGestureEnd) {
  NodeView& v = show(inputsOf(kNode));
  drag({170, 130}, {220, 180});
  EXPECT_GT(liveRects, 0);
  // The pointer went 50 units each way, so the corner goes from 100 to 150. The final position is
  // reported before the live box is withdrawn, and the gesture closes last.
  EXPECT_THAT(calls, ElementsAre("select", "gestureStart", "moved 150,150", "liveEnd", "gestureEnd"));
  EXPECT_EQ(v.shownBox().x, 150);
}

TEST_F(NodeViewTest, AShiftDragCopiesAndPutsTheShownNodeBack) {
  NodeView& v = show(inputsOf(kNode));
  drag({170, 130}, {190, 170}, Qt::ShiftModifier);
  // The drop position is the node's corner moved by (20, 40), not the pointer. No "moved" appears,
  // because the original stays where it is.
  EXPECT_THAT(calls, ElementsAre("select", "gestureStart", "copyDrop 120,140", "liveEnd", "gestureEnd"));
  EXPECT_EQ(v.shownBox().x, 100);
  EXPECT_EQ(v.shownBox().y, 100);
}

TEST_F(NodeViewTest, TopLeftInwardOnAMinimalNodeKeepsSizeAndPlace) {
  // An image node: a text node would grow to fit its label at the end.
  NodeView& v = show(inputsOf(kNode.copyWith({.imagePath = std::string("a.png"), .width = 40, .height = 40}), true));
  const QPointF handle = centreOf(v.resizeHandle(ResizeHandleId::topLeft));
  drag(handle, handle + QPointF(15, 15));
  // Inward by 15 would leave 25 × 25, but 40 is the smallest size. The lower right corner stays at
  // (140, 140), so the held size puts the upper left back at 140 - 40 = 100 instead of pushing the
  // node along.
  EXPECT_EQ(v.shownBox(), (NodeBox{100, 100, 40, 40}));
  // The size and the position are reported even though neither changed.
  EXPECT_THAT(calls, ElementsAre("gestureStart", "resized 40,40", "moved 100,100", "liveEnd", "gestureEnd"));
}

TEST_F(NodeViewTest, ALeftResizeKeepsTheRightEdgeAndEndsInItsOrder) {
  NodeView& v = show(inputsOf(kNode.copyWith({.imagePath = std::string("a.png")}), true));
  const QPointF handle = centreOf(v.resizeHandle(ResizeHandleId::left));
  drag(handle, handle + QPointF(-30, 0));
  // 30 units to the left widen 140 to 170 and take x from 100 to 70; the right edge is at 240
  // before and after.
  EXPECT_EQ(v.shownBox(), (NodeBox{70, 100, 170, 60}));
  EXPECT_THAT(calls, ElementsAre("gestureStart", "resized 170,60", "moved 70,100", "liveEnd", "gestureEnd"));
}

TEST_F(NodeViewTest, ARotationSnapsWithShiftAndStoresTheNormalizedAngle) {
  NodeView& v = show(inputsOf(kNode, true));
  const QPointF centre(170, 130);
  const QPointF start = centreOf(v.rotationHandle(3));
  const double startAngle = std::atan2(start.y() - centre.y(), start.x() - centre.x());
  const double r = std::hypot(start.x() - centre.x(), start.y() - centre.y());
  // A point on the circle through the grabbed handle, the given degrees further round the centre,
  // so that the pointer's angle grows by just that much whatever the handle's place.
  auto turnedBy = [&](double degrees) {
    const double a = startAngle + degrees * std::numbers::pi / 180;
    return centre + QPointF(std::cos(a), std::sin(a)) * r;
  };
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, onScreen(start));
  moveWith(turnedBy(100), Qt::ShiftModifier);
  // remainder() gives the signed distance to the nearest multiple, so an angle a hair below one
  // also comes out near zero, where a plain modulo would give almost a whole step.
  EXPECT_NEAR(std::remainder(v.shownRotation(), std::numbers::pi / 12), 0, 1e-9) << "a multiple of 15°";
  moveWith(turnedBy(190), {});
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, onScreen(turnedBy(190)));
  // The pointer lands on whole pixels, so the angle is 190° only to about half a degree.
  EXPECT_NEAR(rotated, -170 * std::numbers::pi / 180, 0.01);
  EXPECT_EQ(v.shownRotation(), rotated);
  // One live angle for each of the two moves, then an empty one that withdraws it before the final
  // angle is reported.
  EXPECT_THAT(calls, ElementsAre("gestureStart", "liveRotation", "liveRotation", "liveRotation none", "rotated",
                                 "gestureEnd"));
}

TEST_F(NodeViewTest, EditingSavesTheTrimmedLabelAndHandsSlashTextToTheCommand) {
  NodeView& v = show(inputsOf(kNode.copyWith({.label = "old"})));
  v.startLabelEditing();
  ASSERT_TRUE(v.editor());
  // Opening the editor itself reports "editDone" first, so each list below starts with this pair.
  EXPECT_THAT(callsButResizes(), ElementsAre("editDone", "editing"));
  v.editor()->setPlainText("  new label ");
  v.finishNodeEditing();
  // The editor closes before the label is reported, and the spaces around the text are gone.
  EXPECT_THAT(callsButResizes(), ElementsAre("editDone", "editing", "not editing", "label new label"));

  calls.clear();
  v.startLabelEditing();
  v.editor()->setPlainText("/unknown");
  v.finishNodeEditing();
  // The command is offered the text first; `commandRuns` is still false here, so the slash text is
  // saved as a label after all.
  EXPECT_THAT(callsButResizes(), ElementsAre("editDone", "editing", "not editing", "command /unknown", "label /unknown"));

  calls.clear();
  commandRuns = true;
  v.startLabelEditing();
  v.editor()->setPlainText("/task milk");
  v.finishNodeEditing();
  // The command took the text, so no label follows it.
  EXPECT_THAT(callsButResizes(), ElementsAre("editDone", "editing", "not editing", "command /task milk"));

  calls.clear();
  v.startLabelEditing();
  // Blank text trims to nothing, and then no label is reported at all.
  v.editor()->setPlainText("   ");
  v.finishNodeEditing();
  EXPECT_THAT(callsButResizes(), ElementsAre("editDone", "editing", "not editing")) << "an emptied label stays";
}

// Escape ends the edit as a click elsewhere does: the typed label is saved and the editor goes.
// Tab and Shift+Tab leave the label the same way instead of typing into it.
TEST_F(NodeViewTest, EscapeAndTabEndLabelEditingAndSaveTheTypedLabel) {
  view.activateWindow();
  // Key focus works only in the active window; without this wait the typed letters might not reach
  // the editor.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    calls.clear();
    NodeView& v = show(inputsOf(kNode.copyWith({.label = "old"})));
    v.startLabelEditing();
    // Gives the steps queued by opening the editor time to run before the focus is set by hand.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_TRUE(v.editor());
    // The widget needs the keyboard focus before an item in its scene can receive typed keys.
    view.setFocus();
    v.editor()->setFocus();
    QTest::keyClicks(view.viewport(), "new");
    // Straight to the editor, as the canvas passes on a Tab that no other control took.
    QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    scene.sendEvent(v.editor(), &press);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_FALSE(v.editor());
    EXPECT_THAT(callsButResizes(), ::testing::Contains("not editing"));
    // The label is "new" and not "oldnew": what is typed into the freshly opened editor has to
    // replace the old text.
    EXPECT_THAT(callsButResizes(), ::testing::Contains("label new"));
    // Each key gets a view of its own, and show() overwrites the pointer, so this one has to be
    // disposed before the next round.
    nodeView->dispose();
    nodeView = nullptr;
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
}

TEST_F(NodeViewTest, AViewThatGoesAwayEndsItsOpenGestureAndEditAfterTheFrame) {
  NodeView& v = show(inputsOf(kNode.copyWith({.label = "x"}), true));
  v.startLabelEditing();
  // Opens a resize without a mouse press, so that a gesture and an edit are both open when the
  // view goes.
  v.beginResize();
  calls.clear();
  v.dispose();
  nodeView = nullptr;
  // dispose() must not call back at once; the endings come only after the frame.
  EXPECT_TRUE(calls.empty());
  afterFrame();
  // The gesture closes before the edit, and no label is saved from the abandoned editor.
  EXPECT_THAT(calls, ElementsAre("gestureEnd", "not editing"));
}

TEST_F(NodeViewTest, AnEditRequestOpensTheEditorAfterTheFirstFrame) {
  NodeViewInputs inputs = inputsOf(kNode);
  inputs.editRequested = true;
  // Built without show(), which would run the first frame and clear the very calls this test looks
  // for.
  nodeView = new NodeView(inputs, recording(), paletteOf(), &scene);
  scene.addItem(nodeView);
  EXPECT_FALSE(nodeView->isEditing());
  afterFrame();
  EXPECT_TRUE(nodeView->isEditing());
  EXPECT_THAT(calls, ElementsAre("editDone", "editing"));
}

TEST_F(NodeViewTest, ALongLabelShowsTallerAtFirstAndGrowsTheStoredSizeOnlyAfterAChange) {
  // 200 letters without a space are far wider than the 140 units of the node, so the label has to
  // break over several lines.
  const MindMapNode longLabel = kNode.copyWith({.label = std::string(200, 'x')});
  NodeView& v = show(inputsOf(longLabel));
  EXPECT_GT(v.shownBox().height, 60) << "fitted after the first frame";
  EXPECT_TRUE(calls.empty()) << "nothing stored";

  // A changed font size drops the fitted height back to the stored 60; the next frame measures
  // again, and this time reports the size to be stored.
  v.setInputs(inputsOf(longLabel.copyWith({.fontSize = 14})));
  EXPECT_EQ(v.shownBox().height, 60) << "the stored height until the frame";
  afterFrame();
  EXPECT_GT(v.shownBox().height, 60);
  ASSERT_EQ(calls.size(), 1u);
  // Only the width is compared, as the fitted height depends on the font.
  EXPECT_TRUE(calls[0].starts_with("autoSize 140,"));

  calls.clear();
  const MindMapNode image = longLabel.copyWith({.imagePath = std::string("a.png")});
  v.setInputs(inputsOf(image));
  // The first call turns the node into an image node, and this one changes its font size, which
  // made the text node above report a new size.
  v.setInputs(inputsOf(image.copyWith({.fontSize = 30})));
  afterFrame();
  EXPECT_TRUE(calls.empty()) << "an image node keeps its height";
}

TEST_F(NodeViewTest, FarOutASelectedNodeIsItsFilledShapeWithoutTextOrHandlesAndGetsThemBackCloserIn) {
  // A large node, so that it still covers a few pixels far out.
  const MindMapNode big = kNode.copyWith({.label = "Readable words", .x = 0, .y = 0, .width = 2000, .height = 1000,
                                          .fontSize = 12, .fillColorIndex = 4});
  NodeView& v = show(inputsOf(big, true));
  const auto zoomTo = [&](double zoom) {
    // The scale of the view changes what is painted, but the node learns the zoom only through
    // setViewTransform(), and it decides by that what to leave out; both must agree.
    view.setTransform(QTransform::fromScale(zoom, zoom));
    v.setViewTransform(QPointF(0, 0), zoom);
    afterFrame();
  };
  // What the middle of the body shows other than its fill.
  const auto nonFillPixels = [&](double zoom) {
    const QImage shot = view.grab().toImage();
    // The middle half of the 2000 × 1000 body, away from edges and handles. At zoom 0.5 it is
    // wider than the 600 px picture, so it is cut to what was grabbed.
    const QRect body = QRectF(QPointF(36 + 500, 36 + 250) * zoom, QSizeF(1000, 500) * zoom).toAlignedRect() & shot.rect();
    // Taken from the picture itself, one pixel in from the corner, so the test needs no knowledge
    // of the theme's colour.
    const QColor fill = shot.pixelColor(body.topLeft() + QPoint(1, 1));
    int other = 0;
    for (int y = body.top(); y <= body.bottom(); ++y) {
      // Each differing pixel adds one, since the comparison counts as 0 or 1.
      for (int x = body.left(); x <= body.right(); ++x) other += shot.pixelColor(x, y) != fill;
    }
    return other;
  };
  zoomTo(0.1);
  // Letters 1.2 px high: the body shows nothing but its fill, and no handle stands beside it.
  EXPECT_EQ(nonFillPixels(0.1), 0);
  EXPECT_TRUE(v.resizeHandle(ResizeHandleId::bottomRight)->isVisible());  // a 100 px body keeps its handles
  // The body is now 8 × 4 px, too small for handles to stand beside it, although the node is still
  // selected.
  zoomTo(0.004);
  EXPECT_FALSE(v.resizeHandle(ResizeHandleId::bottomRight)->isVisible());
  EXPECT_FALSE(v.rotationHandle(0)->isVisible());
  zoomTo(0.5);
  EXPECT_TRUE(v.resizeHandle(ResizeHandleId::bottomRight)->isVisible());
  EXPECT_TRUE(v.rotationHandle(0)->isVisible());
  EXPECT_GT(nonFillPixels(0.5), 0);  // 6 px letters: the label is back
}

TEST_F(NodeViewTest, FarOutAnUnselectedNodeCastsNoShadowAndCastsItAgainCloserIn) {
  // Cards cast shadows on the light preset only.
  testing::useBundledTheme("hell");
  const MindMapNode node = kNode.copyWith({.x = 200, .y = 200, .width = 140, .height = 60});
  NodeView& v = show(inputsOf(node));
  // The pixels in the band below the body that the shadows reach, other than the background.
  const auto shadowPixels = [&](double zoom) {
    view.setTransform(QTransform::fromScale(zoom, zoom));
    v.setViewTransform(QPointF(0, 0), zoom);
    afterFrame();
    const QImage shot = view.grab().toImage();
    // The bottom right corner of the picture, which the node does not reach at either zoom.
    const QColor background = shot.pixelColor(shot.width() - 1, shot.height() - 1);
    // At least 2 px, so that a shadow scaled down to almost nothing still leaves a band to look
    // at.
    const double reach = std::max(2.0, shadowExtent(cardShadows(v.palette())).bottom() * zoom);
    // The body ends at y = 200 + 60 = 260; starting one pixel below keeps its smoothed edge out of
    // the count.
    const QRect band = QRectF(QPointF(200, 260) * zoom + QPointF(0, 1), QSizeF(140 * zoom, reach)).toAlignedRect();
    int other = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
      for (int x = band.left(); x <= band.right(); ++x) other += shot.pixelColor(x, y) != background;
    }
    return other;
  };
  // A 6 px high body: its fill alone.
  EXPECT_EQ(shadowPixels(0.1), 0);
  // 15 px high: the shadow is back.
  EXPECT_GT(shadowPixels(0.25), 0);
  testing::useBundledTheme();
}

TEST_F(NodeViewTest, WithThePenOnTheViewLetsThePointerThrough) {
  NodeViewInputs inputs = inputsOf(kNode);
  show(inputs);
  // The view was shown without the pen, so this also checks that the change reaches a view already
  // on the scene.
  inputs.penActive = true;
  nodeView->setInputs(inputs);
  drag({170, 130}, {220, 180});
  // Not even "select" may appear: the press has to pass through untouched.
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The first point on the label's middle line whose link index is `link` (none: plain text).
std::optional<QPointF> labelPointOf(const NodeView& v, std::optional<std::size_t> link) {
  // The label and the point found are in the view's own coordinates; callers map the point to the
  // scene before clicking.
  const QRectF label = v.labelRect();
  for (double x = label.left(); x < label.right(); x += 1) {
    const QPointF p(x, label.center().y());
    // linkAt() gives nothing both for plain text and outside the label, so a search for plain text
    // also checks that the point is inside.
    if (v.linkAt(p) == link && (link || v.labelRect().contains(p))) return p;
  }
  return std::nullopt;
}

TEST_F(NodeViewTest, ALinkTapOpensItsOwnAddressAndHoldsOffEditingFor700Ms) {
  std::vector<QUrl> opened;
  // The opener refers to the local `opened`, so it has to be taken out again before the test
  // returns.
  setUrlOpener([&](const QUrl& url) { opened.push_back(url); });
  NodeView& v = show(inputsOf(kNode.copyWith({.label = "go www.a.de or www.b.de now", .width = 400})));
  // A clock the test moves by hand, so the 700 ms limit can be checked to the millisecond.
  std::int64_t now = 10'000;
  v.setClock([&] { return now; });
  EXPECT_EQ(v.linkText().tapHandlerCount(), 2u);

  const std::optional<QPointF> second = labelPointOf(v, 1);
  ASSERT_TRUE(second);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onScreen(v.mapToScene(*second)));
  ASSERT_EQ(opened.size(), 1u);
  // The label has no scheme; https is put in front, and the second address opens, not the first.
  EXPECT_EQ(opened[0].toString(), "https://www.b.de");
  EXPECT_EQ(v.lastLinkTap(), 10'000);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "select"), 0) << "the tap is the link's";

  const std::optional<QPointF> plain = labelPointOf(v, std::nullopt);
  ASSERT_TRUE(plain);
  // 10,699 is 699 ms after the tap, so the double click is still held off; one more makes 10,700,
  // where the pause is over.
  now += 699;
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onScreen(v.mapToScene(*plain)));
  EXPECT_FALSE(v.isEditing());
  now += 1;
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onScreen(v.mapToScene(*plain)));
  EXPECT_TRUE(v.isEditing());
  v.finishNodeEditing();

  v.setInputs(inputsOf(kNode.copyWith({.label = "no links", .width = 400})));
  // A new label must drop the handlers of the old links.
  EXPECT_EQ(v.linkText().tapHandlerCount(), 0u);
  setUrlOpener({});
}

}  // namespace
}  // namespace velmora
