// The canvas page's floating parts over a real profile: where the toolbar sits, what its buttons do
// to the canvas, the layout keys, the canvas's messages and the minimap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>

#include "app/model/settings/app_settings_notifier.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/canvas/painters/minimap_painter.h"
#include "app/canvas/panels/minimap_geometry.h"
#include "app/canvas/panels/views/connection_properties.h"
#include "app/canvas/panels/views/property_action.h"
#include "app/canvas/panels/views/minimap.h"
#include "app/canvas/panels/views/node_properties.h"
#include "app/canvas/screen/views/canvas_connection_properties_dock.h"
#include "app/ui/widgets/color_button.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/resting_tooltip.h"
#include "app/ui/widgets/color_swatch.h"
#include "app/canvas/screen/views/canvas_message_bar.h"
#include "app/canvas/panels/views/quick_style_bar.h"
#include "app/canvas/screen/views/canvas_minimap_dock.h"
#include "app/canvas/screen/views/canvas_node_properties_dock.h"
#include "app/canvas/screen/views/canvas_style_bar_dock.h"
#include "tests/canvas/test_node.h"
#include "app/canvas/screen/views/canvas_toolbar_dock.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/canvas/screen/views/pen_toolbar_dock.h"
#include "app/canvas/toolbar/views/pen_toolbar.h"
#include "app/canvas/toolbar/views/toolbar_button.h"
#include "app/canvas/toolbar/views/zoom_label.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/theme/theme_palette.h"
#include "app/theme/theme_preset.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/toast.h"
#include "tests/canvas/screen/canvas_page_window.h"
#include "tests/canvas/screen/canvas_page_test.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/canvas/screen/stepped_layout_timer.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using Button = CanvasToolbar::Button;
using ::testing::ElementsAre;

// Fixture for tests that show the page over stored nodes, act on it through mouse, keys or state,
// run a canvas frame and then read the stored nodes, the page state or a grabbed picture. Nodes
// are usually put in before showPage, which builds the page and swaps the layout run's timer for
// one the test steps by hand. The toolbar helpers go through the current page, so they need
// showPage first. Tests over two presets call showPage once per preset and drop the window in
// between.
class CanvasOverlaysTest : public testing::CanvasPageTest {
 protected:
  // Hides the base method of the same name and calls it first, because the layout run belongs to
  // the page state that the base has just built. Calling it again after the window is gone
  // installs a new timer and points the field at that one.
  BrainstormCanvas& showPage() {
    testing::CanvasPageTest::showPage();
    auto stepped = std::make_unique<testing::SteppedLayoutTimer>();
    // The raw pointer is taken before the move: afterwards the unique_ptr is empty and the layout
    // run owns the timer.
    timer = stepped.get();
    page->state().layoutRun().setTimer(std::move(stepped));
    return *page;
  }
  CanvasToolbar& toolbar() { return *page->toolbarDock()->toolbar(); }
  ToolbarButton* button(Button which) { return toolbar().button(which); }
  // Presses and releases at the widget's middle, then runs a frame, so what follows reads the page
  // after it has reacted. Tests that must look before a frame runs call QTest::mouseClick
  // themselves.
  void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    testing::runCanvasFrame();
  }
  // Measures the toolbar's visible card and not the widget, which is larger because it keeps room
  // for the card's shadow.
  QPoint panelOnPage() { return toolbar().mapTo(page, toolbar().panelRect().topLeft()); }
  // Reads the position from the store and not from the page, so it tells what was saved. The
  // result of the lookup is dereferenced unchecked: the id must exist.
  QPointF stored(const std::string& id) {
    const MindMapNode node = *storedNode(id);
    return {node.x(), node.y()};
  }
  // Replaces the selection inside one state update, as the page's own changes are made. No frame
  // runs here; a test that needs one runs it itself.
  void selectNodes(std::set<std::string> ids) {
    page->state().update([&] { page->state().selection().select(std::move(ids)); });
  }
  // Switches the settings to a built-in preset; the test follows the application theme first.
  void usePreset(const QString& presetId) {
    // ASSERT_NE returns from this helper alone: with an unknown id the settings stay as they were,
    // and the calling test goes on, already marked as failed.
    const auto& presets = builtInPresets();
    const auto found = std::find_if(presets.begin(), presets.end(), [&](const ThemePreset& p) { return p.id == presetId; });
    ASSERT_NE(found, presets.end()) << presetId.toStdString();
    container.notifier(appSettingsProvider).setTheme(*found);
  }

  // Not owned: it points into the layout run of the page shown last and is null until showPage has
  // run.
  testing::SteppedLayoutTimer* timer = nullptr;
};

TEST_F(CanvasOverlaysTest, SitsAtTheTopLeftAndGlidesBesideTheOpenSidebar) {
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  EXPECT_EQ(panelOnPage(), QPoint(80, 16));
  // Above the canvas: a press on the panel's edge reaches the toolbar, not the view.
  const QPoint edge = panelOnPage() + QPoint(2, toolbar().panelRect().height() / 2);
  // childAt gives the deepest widget at the point, so either the toolbar itself or one of its
  // children counts as a hit.
  EXPECT_TRUE(toolbar().isAncestorOf(p.childAt(edge)) || p.childAt(edge) == &toolbar());

  container.notifier(sidebarOpenProvider).set(true);
  QVariantAnimation* move = p.toolbarDock()->moveAnimation();
  ASSERT_EQ(move->state(), QAbstractAnimation::Running);
  EXPECT_EQ(move->duration(), 180);
  // Sets the glide's clock by hand to half of its 180 ms, so the check doesn't hang on real time.
  // A linear move would stand at 80 + (304 - 80) / 2 = 192 here, which is why the next checks ask
  // for more than 192 but less than the end at 304.
  move->setCurrentTime(90);
  // Ease-out: past the straight line's halfway mark (192) at half the time.
  EXPECT_GT(panelOnPage().x(), 192);
  EXPECT_LT(panelOnPage().x(), 304);
  testing::finishAnimations(p);
  EXPECT_EQ(panelOnPage(), QPoint(304, 16));

  container.notifier(sidebarOpenProvider).set(false);
  testing::finishAnimations(p);
  EXPECT_EQ(panelOnPage(), QPoint(80, 16));
}

TEST_F(CanvasOverlaysTest, ViewButtonsZoomFitAndResetTheView) {
  putNode("n1", "b", 0, 0);
  putNode("n2", "b", 2000, 1500);
  BrainstormCanvasState& s = showPage().state();

  click(button(Button::zoomInButton));
  EXPECT_DOUBLE_EQ(s.view().scale(), 1.15);
  EXPECT_EQ(toolbar().zoomLabel()->text(), "115%");
  click(button(Button::zoomOutButton));
  // Compared with a tolerance, since stepping up to 1.15 and back goes through floating point and
  // need not land on exactly 1.
  EXPECT_NEAR(s.view().scale(), 1.0, 1e-9);

  click(button(Button::fitButton));
  EXPECT_LT(s.view().scale(), 0.5) << "both far-apart nodes in view";
  // Kept to tell the two resets apart: the zoom label must put back the scale alone and leave this
  // offset, while the reset button then brings the offset to zero as well.
  const QPointF fittedOffset = s.view().offset();
  click(toolbar().zoomLabel());
  EXPECT_EQ(s.view().scale(), 1.0);
  EXPECT_EQ(s.view().offset(), fittedOffset) << "the zoom label keeps the origin";
  click(button(Button::resetViewButton));
  EXPECT_EQ(s.view().offset(), QPointF(0, 0));
}

TEST_F(CanvasOverlaysTest, PenButtonSwitchesThePenAndItsCursorAndTurnsTheEraserOff) {
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  BrainstormCanvasState& s = p.state();
  // Gives the state a last pointer position over the canvas before the pen goes on. The pen takes
  // its ring's place from that position, although the click that turns it on lands on the toolbar.
  QTest::mouseMove(p.canvasView()->viewport(), QPoint(300, 200));
  testing::runCanvasFrame();

  click(button(Button::penButton));
  EXPECT_TRUE(s.pen().active());
  EXPECT_TRUE(button(Button::penButton)->inputs().active);
  EXPECT_EQ(button(Button::penButton)->toolTip(), QString::fromUtf8("Pen on — draw on the canvas (Esc to stop)"));
  EXPECT_EQ(s.pen().pointer().value(), s.toCanvas(s.pointer().last()));
  // The pen draws its own ring at the pointer, so the system cursor is blanked over the viewport.
  EXPECT_EQ(p.canvasView()->viewport()->cursor().shape(), Qt::BlankCursor);

  // Sets erasing straight in the state, so that the next click has to end two modes at once: the
  // pen and its eraser.
  s.update([&] { s.pen().setErasing(true); });
  click(button(Button::penButton));
  EXPECT_FALSE(s.pen().active());
  EXPECT_FALSE(s.pen().erasing());
  EXPECT_EQ(s.pen().pointer().value(), std::nullopt);

  // Escape turns the pen off as the button does, its ring with it.
  click(button(Button::penButton));
  // Makes sure the ring is back before Escape is pressed; otherwise its absence afterwards would
  // prove nothing.
  ASSERT_NE(s.pen().pointer().value(), std::nullopt);
  QTest::keyClick(p.canvasView(), Qt::Key_Escape);
  EXPECT_FALSE(s.pen().active());
  EXPECT_EQ(s.pen().pointer().value(), std::nullopt);
}

TEST_F(CanvasOverlaysTest, UndoAndRedoButtonsFollowTheHistory) {
  // A connection is stored on its source node as target:source side:target side. This one leaves
  // the top of a and enters the bottom of t, although t lies 400 to the right and only 100 down,
  // so optimizing has something to change: it becomes t:right:left.
  nodesBox().put(testing::testNodeAt("a", "b", 0, 0).copyWith({.connections = std::vector<std::string>{"t:top:bottom"}}));
  putNode("t", "b", 400, 100);
  showPage();
  EXPECT_FALSE(button(Button::undoButton)->inputs().enabled);

  click(button(Button::optimizeButton));
  EXPECT_THAT(storedNode("a")->connections(), ElementsAre("t:right:left"));
  EXPECT_TRUE(button(Button::undoButton)->inputs().enabled);
  EXPECT_FALSE(button(Button::redoButton)->inputs().enabled);

  click(button(Button::undoButton));
  EXPECT_THAT(storedNode("a")->connections(), ElementsAre("t:top:bottom"));
  // Undo is disabled again after one click, so optimizing made exactly one step and putting the
  // nodes into the store made none.
  EXPECT_FALSE(button(Button::undoButton)->inputs().enabled);
  EXPECT_TRUE(button(Button::redoButton)->inputs().enabled);
}

TEST_F(CanvasOverlaysTest, TidyRunsFromTheToolbarHoldsTheLayoutButtonsAndUndoesInOneStep) {
  // One parent with two children, placed unevenly. Selecting the parent alone is enough: tidying
  // moves its children too, as the stored position of c1 shows later.
  nodesBox().put(testing::testNodeAt("p", "b", 0, 0).copyWith(
      {.connections = std::vector<std::string>{"c1:bottom:top", "c2:bottom:top"}}));
  putNode("c1", "b", -50, 100);
  putNode("c2", "b", 120, 90);
  BrainstormCanvas& p = showPage();
  EXPECT_FALSE(button(Button::tidyButton)->inputs().enabled);
  selectNodes({"p"});
  ASSERT_TRUE(button(Button::tidyButton)->inputs().enabled);

  // The stepped timer doesn't advance by itself, so the run stays in progress through the next
  // clicks. That lets the test look at the toolbar in the middle of a layout.
  click(button(Button::tidyButton));
  EXPECT_TRUE(p.state().layoutRun().running());
  EXPECT_EQ(button(Button::spreadButton)->toolTip(), QString::fromUtf8("Spreading… (Alt+S)"));
  click(button(Button::spreadButton));
  click(button(Button::tidyButton));
  EXPECT_EQ(timer->starts, 1) << "nothing else starts while a layout runs";

  // Plays the run to its finish. The new positions are read from the store after this, not while
  // it is running.
  timer->runToEnd();
  EXPECT_FALSE(p.state().layoutRun().running());
  EXPECT_EQ(button(Button::spreadButton)->toolTip(), "Resolve overlaps (Alt+S)");
  EXPECT_EQ(stored("c1"), QPointF(-100, 120));

  // A single Ctrl+Z must bring both children back. If the run stored its nodes as separate steps,
  // one of them would still be at its tidied place.
  QTest::keyClick(p.canvasView(), Qt::Key_Z, Qt::ControlModifier);
  testing::runCanvasFrame();
  EXPECT_EQ(stored("c1"), QPointF(-50, 100));
  EXPECT_EQ(stored("c2"), QPointF(120, 90));
}

TEST_F(CanvasOverlaysTest, LayoutKeysActOnTheStoredNodes) {
  // Much wider than its two-letter label needs, so the fit key has something to shrink, and at the
  // same spot as the other node, so the spread key finds an overlap.
  nodesBox().put(testing::testNodeAt("w", "b", 0, 0).copyWith({.label = "Hi", .width = 300, .height = 60}));
  putNode("o", "b", 0, 0);
  BrainstormCanvas& p = showPage();

  // Alt+T without a selection only says what to do.
  QTest::keyClick(p.canvasView(), Qt::Key_T, Qt::AltModifier);
  testing::runCanvasFrame();
  const Toast* hint = canvasMessageOf(&p);
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->text(), QString::fromUtf8("Tidy up: select nodes first – one node tidies up its whole branch"));
  EXPECT_EQ(hint->tone(), ToastTone::plain);
  EXPECT_EQ(hint->durationMs(), 4000);
  // The hint must come instead of a layout, not along with one.
  EXPECT_EQ(timer->starts, 0);

  selectNodes({"w"});
  QTest::keyClick(p.canvasView(), Qt::Key_F, Qt::ControlModifier);
  testing::runCanvasFrame();
  // Fitting took the stored width from 300 down to 80 and left no layout running, so the spread
  // that follows can start.
  EXPECT_EQ(storedNode("w")->width(), 80);

  QTest::keyClick(p.canvasView(), Qt::Key_S, Qt::AltModifier);
  testing::runCanvasFrame();
  ASSERT_TRUE(p.state().layoutRun().running());
  timer->runToEnd();
  EXPECT_NE(stored("w"), stored("o")) << "the overlap resolved";
}

TEST_F(CanvasOverlaysTest, CanvasMessagesShowOnTheAccentAndGoWithThePage) {
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  p.state().showCanvasMessage("Image copied");
  // A QPointer turns null when the toast is destroyed. The last check of the test relies on that,
  // where a plain pointer would dangle.
  QPointer<Toast> message = canvasMessageOf(&p);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->tone(), ToastTone::accent);
  EXPECT_EQ(message->timer()->interval(), 4000);
  const QImage shot = p.grab().toImage();
  // Six pixels in from the left edge at half height: on the toast's fill, before its text begins
  // and away from the corners.
  const QPoint inside = message->geometry().topLeft() + QPoint(6, message->height() / 2);
  EXPECT_EQ(shot.pixelColor(inside), resolveAccentColor(paletteOf(&p)));
  EXPECT_GT(message->geometry().top(), p.height() - 80) << "at the bottom";
  testing::saveScreenshot(p, "canvas_message_image_copied");

  // Destroys the page together with its message. The reference p must not be used after this line.
  window.reset();
  EXPECT_TRUE(message.isNull());
}

TEST_F(CanvasOverlaysTest, ToolbarPanelOnADarkAndALightPreset) {
  putNode("n", "b", 300, 200);
  const ThemePreset* light = nullptr;
  for (const ThemePreset& preset : builtInPresets()) {
    if (preset.id == "hell") light = &preset;
  }
  ASSERT_TRUE(light);
  theme = followApplicationTheme(container);
  for (const char* presetId : {"dunkel", "hell"}) {
    // The dark preset is never set: it is the one in force at the start, which the id check below
    // confirms. The settings are changed for the second pass alone.
    if (std::string(presetId) == "hell") container.notifier(appSettingsProvider).setTheme(*light);
    BrainstormCanvas& p = showPage();
    const ThemePreset& preset = paletteOf(&p).preset;
    EXPECT_EQ(preset.id, presetId);
    const QImage shot = p.grab().toImage();
    const QPoint panel = panelOnPage();
    // Two pixels in from the card's left edge at half height, where the fill shows and no button
    // covers it.
    const QPoint insideEdge = panel + QPoint(2, toolbar().panelRect().height() / 2);
    EXPECT_EQ(shot.pixelColor(insideEdge), preset.panel) << presetId;
    testing::saveScreenshot(p, QString("canvas_toolbar_on_page_") + presetId);
    // Takes the page down before the next pass shows another one. The page, palette and toolbar
    // references of this pass end here.
    window.reset();
    testing::runCanvasFrame();
  }
}

TEST_F(CanvasOverlaysTest, MinimapSitsInTheCornerAndMovesTheViewOnPressAndDrag) {
  BrainstormCanvas& p = showPage();
  Minimap* map = p.minimapDock()->minimap();
  EXPECT_FALSE(map->isVisible()) << "no nodes, no minimap";

  // Goes through the notifier while the page is open, unlike putNode before showPage, so the
  // minimap has to appear by itself on the next frame.
  container.notifier(nodesProvider).addNode(0, "", "b", 0, 0);
  testing::runCanvasFrame();
  ASSERT_TRUE(map->isVisible());
  const QRect box(map->mapTo(&p, map->boxRect().topLeft()), map->boxRect().size());
  EXPECT_EQ(box.size(), QSize(180, 120));
  // QRect::right() is left + width - 1, so one is added to reach the real edge. The box then ends
  // 16 pixels short of the page's edge; the same holds for bottom() below.
  EXPECT_EQ(box.right() + 1, p.width() - 16);
  EXPECT_EQ(box.bottom() + 1, p.height() - 16);

  // Pressing the middle of the node's rectangle centres the view on the node.
  const BrainstormCanvasState& s = p.state();
  const QRectF bounds = map->bounds();
  // Repeats the minimap's mapping by hand. The smaller ratio wins so that the whole bounds fit
  // into 180 by 120, and the leftover is split evenly as margins. Bounds of 900 by 500 would give
  // min(0.2, 0.24) = 0.2 and margins of 0 and (120 - 100) / 2 = 10.
  const double scale = std::min(180 / bounds.width(), 120 / bounds.height());
  const QPointF margins((180 - bounds.width() * scale) / 2, (120 - bounds.height() * scale) / 2);
  // (70, 30) is the middle of the node, whose box is 140 by 60 and starts at the origin.
  // Subtracting the bounds' corner, scaling and adding the margins gives its place in the box,
  // rounded to a whole pixel.
  const QPoint nodeMiddle = ((QPointF(70, 30) - bounds.topLeft()) * scale + margins).toPoint();
  QTest::mousePress(map, Qt::LeftButton, {}, map->boxRect().topLeft() + nodeMiddle);
  testing::runCanvasFrame();
  // The offset that puts the node's middle at the canvas's middle, valid in this form because the
  // view is still at scale 1. On a canvas of 800 by 600 it would be (400 - 70, 300 - 30) = (330,
  // 270).
  const QPointF centred = QPointF(s.view().canvasSize().width() / 2, s.view().canvasSize().height() / 2) - QPointF(70, 30);
  // One minimap pixel covers 1 / scale canvas units. Rounding the press to a whole pixel can shift
  // the result by up to half of that, hence a tolerance this wide.
  EXPECT_NEAR(s.view().offset().x(), centred.x(), 1 / scale);
  EXPECT_NEAR(s.view().offset().y(), centred.y(), 1 / scale);

  // Every step of the drag moves the view, mapped with the bounds of that moment: the view is
  // part of the bounds, so they shift as it moves.
  for (int step = 1; step <= 3; ++step) {
    const QPoint at = nodeMiddle + QPoint(25 * step, 10 * step);
    // Taken before the mouse moves, because the move itself changes the bounds. Asking for them
    // afterwards would map the point with the wrong frame.
    const QRectF before = map->bounds();
    const QPointF expected = offsetCentring(minimapToCanvas(at, before), s.view().scale(), s.view().canvasSize());
    // The point is already a whole pixel here, so nothing is lost to rounding and the result can
    // be held to 1e-6.
    QTest::mouseMove(map, map->boxRect().topLeft() + at);
    testing::runCanvasFrame();
    EXPECT_NEAR(s.view().offset().x(), expected.x(), 1e-6) << step;
    EXPECT_NEAR(s.view().offset().y(), expected.y(), 1e-6) << step;
    EXPECT_NE(map->bounds(), before) << step;
  }
  // Releases where the third step ended, 25 * 3 = 75 across and 10 * 3 = 30 down.
  QTest::mouseRelease(map, Qt::LeftButton, {}, map->boxRect().topLeft() + nodeMiddle + QPoint(75, 30));
}

// Forty nodes in rows of eight, of all colours, for a minimap's picture.
std::vector<MindMapNode> minimapRows() {
  std::vector<MindMapNode> nodes;
  for (int i = 0; i < 40; ++i) {
    nodes.push_back(testing::testNodeAt("n" + std::to_string(i), "b", (i % 8) * 180.0, (i / 8) * 110.0)
                        .copyWith({.colorIndex = i % 12}));
  }
  return nodes;
}

// Copies the list into a new shared one on each call. Later edits of the test's own vector
// therefore don't reach a minimap until setInputs hands it another copy, and it then has an old
// and a new list to compare.
Minimap::Inputs minimapInputsOf(const std::vector<MindMapNode>& list) {
  return Minimap::Inputs{.nodes = std::make_shared<const std::vector<MindMapNode>>(list), .canvasSize = QSizeF(800, 600)};
}

// A store of a few nodes repaints the minimap's picture only where they were and are: it then
// shows what a minimap drawing all the nodes afresh shows, also where a moved node now lies over
// another.
TEST_F(CanvasOverlaysTest, AMinimapAfterAFewStoredNodesShowsWhatAFreshOneShows) {
  std::vector<MindMapNode> nodes = minimapRows();
  const auto inputsOf = minimapInputsOf;
  Minimap map(inputsOf(nodes));
  map.resize(map.sizeHint());
  // Also makes the minimap draw its picture once, so that the new inputs meet a finished picture
  // and not an empty one.
  const QImage before = map.grab().toImage();
  // Three kinds of change: node 9 goes from (180, 110) to (400, 130), overlapping node 10 at (360,
  // 110); node 20 changes its colour from 20 % 12 = 8 to 3 in place; node 27 shifts by 30 along
  // its row.
  nodes[9] = nodes[9].copyWith({.x = nodes[10].x() + 40, .y = nodes[10].y() + 20});
  nodes[20] = nodes[20].copyWith({.colorIndex = 3});
  nodes[27] = nodes[27].copyWith({.x = nodes[27].x() + 30});
  map.setInputs(inputsOf(nodes));
  // The comparison tests a partial repaint only while the bounds stay equal. If a move widened
  // them, the scale would change and the whole picture with it.
  ASSERT_EQ(map.bounds(), Minimap(inputsOf(nodes)).bounds()) << "the moves stay inside the map";
  Minimap fresh(inputsOf(nodes));
  fresh.resize(fresh.sizeHint());
  const QImage after = map.grab().toImage();
  // Rules out that both pictures match merely because the changes left no mark.
  EXPECT_NE(after, before);
  EXPECT_EQ(after, fresh.grab().toImage());
}

// Nodes put in or taken out (a paste, its undo, a remote change) repaint the picture where they
// are and were, between and over the others in their order: it shows what a fresh minimap shows.
TEST_F(CanvasOverlaysTest, AMinimapAfterNodesPutInAndTakenOutShowsWhatAFreshOneShows) {
  std::vector<MindMapNode> nodes = minimapRows();
  const auto inputsOf = minimapInputsOf;
  // Builds a recoloured copy of the node now at index `of`, shifted sideways so that it overlaps
  // its original in part. The list is captured by reference, so the index means the list as it
  // stands at the moment of the call.
  const auto copyOver = [&](const std::string& id, std::size_t of, double dx) {
    MindMapNode::Fields fields = nodes[of].fields();
    fields.id = id;
    fields.x += dx;
    fields.colorIndex = 5;
    return MindMapNode(std::move(fields));
  };
  Minimap map(inputsOf(nodes));
  map.resize(map.sizeHint());
  // The picture is thrown away; the grab is there so that the first step repaints something
  // already drawn.
  map.grab();
  // The steps must run in this order, since each works on the list the previous one left and picks
  // nodes by index. The length goes from 40 to 42, 44, 42 and stays at 42.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"put in between, over and under their neighbours",
       [&] {
         // p1 is a copy of n13 placed ahead of it in the list, at (940, 110) against (900, 110),
         // so it belongs under its original. p2 in the next line follows n2 and so belongs over
         // it.
         nodes.insert(nodes.begin() + 12, copyOver("p1", 13, 40));
         nodes.insert(nodes.begin() + 3, copyOver("p2", 2, 60));
       }},
      {"put in at both ends", [&] {
         nodes.insert(nodes.begin(), copyOver("p3", 5, 30));
         // Index 0 is no longer n0 but p3, put there one line above. So p4 is a copy of that copy,
         // 50 further right, at the end of the list and over the nodes it covers.
         nodes.push_back(copyOver("p4", 0, 50));
       }},
      {"taken out", [&] {
         // The higher index goes first, so the lower one still points at the intended node. This
         // takes out n17 and then p2, one of the first forty and one put in later.
         nodes.erase(nodes.begin() + 20);
         nodes.erase(nodes.begin() + 4);
       }},
      {"one taken out, one put in, one moved", [&] {
         // At this point index 30 is n29. The copy p5 is then made from n8 and put in ahead of n7,
         // which pushes the later nodes back by one, so index 16 in the next line is n13.
         nodes.erase(nodes.begin() + 30);
         nodes.insert(nodes.begin() + 8, copyOver("p5", 9, 20));
         nodes[16] = nodes[16].copyWith({.x = nodes[16].x() + 25});
       }},
  };
  for (const auto& [step, change] : steps) {
    change();
    map.setInputs(inputsOf(nodes));
    ASSERT_EQ(map.bounds(), Minimap(inputsOf(nodes)).bounds()) << step << ": the nodes stay inside the map";
    Minimap fresh(inputsOf(nodes));
    fresh.resize(fresh.sizeHint());
    // Compared after each step and not only at the end, so a leftover from one step can't be
    // painted over by the next.
    EXPECT_EQ(map.grab().toImage(), fresh.grab().toImage()) << step;
  }
}

TEST_F(CanvasOverlaysTest, MinimapOnADarkAndALightPreset) {
  putNode("n1", "b", 0, 0);
  putNode("n2", "b", 600, 300);
  const ThemePreset* light = nullptr;
  for (const ThemePreset& preset : builtInPresets()) {
    if (preset.id == "hell") light = &preset;
  }
  ASSERT_TRUE(light);
  theme = followApplicationTheme(container);
  for (const char* presetId : {"dunkel", "hell"}) {
    if (std::string(presetId) == "hell") container.notifier(appSettingsProvider).setTheme(*light);
    BrainstormCanvas& p = showPage();
    Minimap* map = p.minimapDock()->minimap();
    const ThemePreset& preset = paletteOf(&p).preset;
    const QImage shot = p.grab().toImage();
    const QPoint box = map->mapTo(&p, map->boxRect().topLeft());
    // The margin band left of the content shows the panel; the node's box its colour.
    EXPECT_EQ(shot.pixelColor(box + QPoint(4, 60)), preset.panel) << presetId;
    // The middle of the 180 by 120 box.
    EXPECT_NE(shot.pixelColor(box + QPoint(90, 60)), preset.panel) << presetId;
    testing::saveScreenshot(p, QString("canvas_minimap_") + presetId);
    window.reset();
    testing::runCanvasFrame();
  }
}

// Adds two nodes, a and t, whose connection is stored as several entries, so the tests can tell
// whether an action treats the entries of one route as a single connection.
class ConnectionInspectorOnPageTest : public CanvasOverlaysTest {
 protected:
  void SetUp() override {
    CanvasOverlaysTest::SetUp();
    // The first two entries have the same route and differ only in the colour after the last
    // colon, 5 and 2. The third joins the same nodes by other sides and is a connection of its
    // own, which the others' edits must leave alone.
    nodesBox().put(testing::testNodeAt("a", "b", 0, 0).copyWith(
        {.label = "Idea", .connections = std::vector<std::string>{"t:right:left:5", "t:right:left:2", "t:top:top"}}));
    nodesBox().put(testing::testNodeAt("t", "b", 400, 0).copyWith({.label = "Plan"}));
  }
  // Selects the route from the right of a to the left of t, which names both duplicate entries at
  // once. No frame runs before the inspector is handed back.
  ConnectionInspector& showWithConnection() {
    BrainstormCanvas& p = showPage();
    p.state().update([&] {
      p.state().connectionSelection().select(ConnectionRoute{"a", ConnectionSide::right, "t", ConnectionSide::left});
    });
    return *p.inspectorDock()->connectionInspector();
  }
};

TEST_F(ConnectionInspectorOnPageTest, ShowsTheEndsAtItsPlaceUnlessOneNodeIsSelected) {
  ConnectionInspector& inspector = showWithConnection();
  ASSERT_TRUE(inspector.isVisible());
  EXPECT_EQ(inspector.mapTo(page, inspector.panelRect().topLeft()), QPoint(200, 16));
  EXPECT_EQ(inspector.sourceText(), "Idea (right)");
  EXPECT_EQ(inspector.targetText(), "Plan (left)");
  // Two entries with different colours stand for one connection; the button shows the first one's
  // 5, not the 2.
  EXPECT_EQ(inspector.colorButton()->value(), 5);
  EXPECT_EQ(inspector.deleteAction()->toolTip(), "Delete connection (Delete)");

  // The connection stays selected underneath. One selected node merely hides its inspector, which
  // returns as soon as two are selected.
  selectNodes({"a"});
  EXPECT_FALSE(inspector.isVisible()) << "the node's own inspector has the place";
  selectNodes({"a", "t"});
  EXPECT_TRUE(inspector.isVisible());
}

TEST_F(ConnectionInspectorOnPageTest, BasicTakesTheColourOffEveryEntryOfTheConnectionAndDeleteRemovesThem) {
  ConnectionInspector& inspector = showWithConnection();
  click(inspector.colorButton());
  ASSERT_TRUE(inspector.colorButton()->popup());
  ColorSwatch* basic = inspector.colorButton()->popup()->picker()->paletteSwatches().front();
  // The first swatch stands for no colour, written as -1.
  ASSERT_EQ(basic->value(), -1);
  click(basic);
  // Taking the colour off drops the last field and doesn't store -1. The two entries are now equal
  // but remain two.
  EXPECT_THAT(storedNode("a")->connections(), ElementsAre("t:right:left", "t:right:left", "t:top:top"));
  EXPECT_EQ(inspector.colorButton()->value(), -1);

  click(inspector.deleteAction());
  EXPECT_THAT(storedNode("a")->connections(), ElementsAre("t:top:top"));
  EXPECT_EQ(page->state().connectionSelection().selected(), std::nullopt);
  EXPECT_FALSE(inspector.isVisible());
  // Each action changed two entries on the node, yet only the recolouring and the deletion count
  // as steps.
  EXPECT_EQ(container.notifier(canvasUndoProvider).undoStack().size(), 2u) << "one step each";
}

TEST_F(ConnectionInspectorOnPageTest, ADeletedEndShowsAQuestionMarkThenAColourChangesNothingAndDeleteOnlyDeselects) {
  ConnectionInspector& inspector = showWithConnection();
  container.notifier(nodesProvider).deleteNode("a");
  testing::runCanvasFrame();
  ASSERT_TRUE(inspector.isVisible());
  EXPECT_EQ(inspector.sourceText(), "? (right)");
  // Counted after the node is gone, so whatever step that deletion made is not held against the
  // inspector.
  const std::size_t steps = container.notifier(canvasUndoProvider).undoStack().size();
  // Sends the button's signal directly, which skips the popup and tests just what a chosen colour
  // does once the source node no longer exists.
  emit inspector.colorButton()->selected(3);
  EXPECT_EQ(container.notifier(canvasUndoProvider).undoStack().size(), steps);
  click(inspector.deleteAction());
  EXPECT_EQ(page->state().connectionSelection().selected(), std::nullopt);
  EXPECT_FALSE(inspector.isVisible());
  EXPECT_EQ(container.notifier(canvasUndoProvider).undoStack().size(), steps) << "no empty undo step";
}

TEST_F(ConnectionInspectorOnPageTest, PanelAndDangerHoverOnADarkAndALightPreset) {
  const ThemePreset* light = nullptr;
  for (const ThemePreset& preset : builtInPresets()) {
    if (preset.id == "hell") light = &preset;
  }
  ASSERT_TRUE(light);
  theme = followApplicationTheme(container);
  for (const char* presetId : {"dunkel", "hell"}) {
    if (std::string(presetId) == "hell") container.notifier(appSettingsProvider).setTheme(*light);
    ConnectionInspector& inspector = showWithConnection();
    InspectorAction* remove = inspector.deleteAction();
    QTest::mouseMove(remove, remove->rect().center());
    testing::runCanvasFrame();
    ASSERT_TRUE(remove->isHovered()) << presetId;
    // Lets the hover colour finish fading in, or the pixel read below would show a tint in
    // between.
    testing::finishAnimations(*remove);
    const ThemePreset& preset = paletteOf(page).preset;
    const QImage shot = page->grab().toImage();
    const QPoint panel = inspector.mapTo(page, inspector.panelRect().topLeft());
    EXPECT_EQ(shot.pixelColor(panel + QPoint(4, inspector.panelRect().height() / 2)), preset.surface) << presetId;
    // The hovered delete's corner: 10 % of the danger red over the panel.
    const QPoint corner = remove->mapTo(page, QPoint(3, 3));
    QColor expected = preset.surface;
    const QColor red = QColor::fromRgba(InspectorAction::kDangerColor);
    // Mixes each channel as 0.9 of the surface and 0.1 of the red: a surface value of 200 and a
    // red value of 100 would give 190. The checks allow a difference of 2 for rounding to whole
    // colour values.
    expected = QColor::fromRgbF(expected.redF() * 0.9f + red.redF() * 0.1f, expected.greenF() * 0.9f + red.greenF() * 0.1f,
                                expected.blueF() * 0.9f + red.blueF() * 0.1f);
    const QColor seen = shot.pixelColor(corner);
    EXPECT_NEAR(seen.red(), expected.red(), 2) << presetId;
    EXPECT_NEAR(seen.green(), expected.green(), 2) << presetId;
    EXPECT_NEAR(seen.blue(), expected.blue(), 2) << presetId;
    testing::saveScreenshot(*page, QString("canvas_connection_properties_") + presetId);
    window.reset();
    testing::runCanvasFrame();
  }
}

TEST_F(CanvasOverlaysTest, QuickStyleBarRestylesTheWholeSelectionInOneStep) {
  putNode("n1", "b", 100, 400);
  putNode("n2", "b", 400, 420);
  nodesBox().put(testing::testNodeAt("pen", "b", 700, 100).copyWith({.shape = "pen"}));
  BrainstormCanvas& p = showPage();
  EXPECT_EQ(p.styleBarDock()->bar(), nullptr);
  selectNodes({"n1", "n2"});
  QuickStyleBar* bar = p.styleBarDock()->bar();
  ASSERT_TRUE(bar);
  // Above the selection, its bottom centre at the middle of the two boxes.
  EXPECT_EQ(bar->mapTo(&p, bar->anchorPoint()), QPoint((100 + 540) / 2, 400 - 24 - 8));
  ASSERT_TRUE(bar->fillSwatch()->isVisible());
  // Its shadow reaches over the selection, but a press there still goes to the canvas.
  QWidget* underShadow = p.childAt(QPoint(320, 400 + 10));
  EXPECT_TRUE(underShadow && underShadow != bar && !bar->isAncestorOf(underShadow));

  click(bar->borderSwatch());
  ASSERT_EQ(bar->openPicker(), QuickStyleBar::Picker::border);
  ColorPicker* picker = bar->picker();
  ASSERT_TRUE(picker);
  // Resting on a colour previews it on both nodes but tells no member (two are selected).
  emit picker->hovered(4);
  // The flag tells the two previews apart: false for the border, true for the fill. The second
  // value is the colour.
  EXPECT_EQ(p.state().selection().colorPreview(), (ColorPreview{false, 4}));
  EXPECT_TRUE(connection.drafts.empty());
  ColorSwatch* noBorder = picker->paletteSwatches().front();
  ASSERT_EQ(noBorder->value(), -1);
  click(noBorder);
  EXPECT_EQ(storedNode("n1")->colorIndex(), -1);
  EXPECT_EQ(storedNode("n2")->colorIndex(), -1);
  EXPECT_EQ(p.state().selection().colorPreview(), std::nullopt);
  EXPECT_EQ(container.notifier(canvasUndoProvider).undoStack().size(), 1u);
  // Asks the dock for the bar again instead of using the pointer from before the click, as the
  // page has run a frame since.
  EXPECT_EQ(p.styleBarDock()->bar()->openPicker(), QuickStyleBar::Picker::none);

  // Only pen strokes: no fill swatch.
  selectNodes({"pen"});
  ASSERT_TRUE(p.styleBarDock()->bar());
  EXPECT_FALSE(p.styleBarDock()->bar()->fillSwatch()->isVisible());
  EXPECT_TRUE(p.styleBarDock()->bar()->borderSwatch()->isVisible());
}

TEST_F(CanvasOverlaysTest, QuickStyleBarHidesDuringALiveMoveAndComesBackWithoutAPicker) {
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  selectNodes({"n"});
  QuickStyleBar* bar = p.styleBarDock()->bar();
  ASSERT_TRUE(bar);
  // The middle is 100 + 140 / 2 = 170. The box ends at 160, and the same 32 as above the selection
  // are added here, giving 192.
  EXPECT_EQ(bar->mapTo(&p, bar->anchorPoint()), QPoint(170, 100 + 60 + 24 + 8)) << "near the top: below";
  click(bar->fillSwatch());
  emit bar->picker()->hovered(3);
  EXPECT_EQ(p.state().selection().colorPreview(), (ColorPreview{true, 3}));

  // Sets a live rectangle as a drag in progress would, without moving the mouse. The bar is gone
  // at once, while clearing the preview is checked only after a frame.
  p.state().pointer().liveNodeRects().set({{"n", NodeBox{100, 300, 140, 60}}});
  EXPECT_EQ(p.styleBarDock()->bar(), nullptr);
  testing::runCanvasFrame();
  EXPECT_EQ(p.state().selection().colorPreview(), std::nullopt) << "no preview outlives its bar";
  // An empty set ends the move. The picker that was open before it must not come back with the
  // bar.
  p.state().pointer().liveNodeRects().set({});
  ASSERT_TRUE(p.styleBarDock()->bar());
  EXPECT_EQ(p.styleBarDock()->bar()->openPicker(), QuickStyleBar::Picker::none);
}

TEST_F(CanvasOverlaysTest, APreviewOfOneSelectedNodeReachesTheMembers) {
  // Members get previews only in a shared space, so the brainstorm is put into the team's space
  // and selected before the page is shown.
  joinTeamSpace();
  brainstormsBox().put(testing::testBrainstorm("t", 0, std::nullopt, "team"));
  select("t");
  putNode("n", "t", 100, 400);
  BrainstormCanvas& p = showPage();
  selectNodes({"n"});
  click(p.styleBarDock()->bar()->fillSwatch());
  // Drops whatever selecting the node and opening the picker may have sent, so that the counts
  // below start at the hover.
  connection.drafts.clear();
  emit p.styleBarDock()->bar()->picker()->hovered(6);
  ASSERT_EQ(connection.drafts.size(), 1u);
  EXPECT_EQ(connection.drafts[0].itemId, "n");
  EXPECT_EQ(connection.drafts[0].fillColorIndex, 6);
  EXPECT_EQ(connection.drafts[0].colorIndex, std::nullopt);
  // No value means that the pointer has left the colours.
  emit p.styleBarDock()->bar()->picker()->hovered(std::nullopt);
  ASSERT_EQ(connection.drafts.size(), 2u);
  EXPECT_TRUE(connection.drafts[1].endsDraft()) << "the id alone ends the preview";
}

// Opening and closing a picker glides the column's size while the bar stays where it stood: above
// the selection the column grows upwards, below it downwards.
TEST_F(CanvasOverlaysTest, QuickStyleBarGlidesToItsNewSizeHeldAtTheAnchor) {
  // One node with room above it for the bar and one too close to the top, which puts its bar
  // below. Together they cover both directions of growth.
  putNode("low", "b", 100, 400);
  putNode("high", "b", 500, 40);
  BrainstormCanvas& p = showPage();
  for (const char* id : {"low", "high"}) {
    SCOPED_TRACE(id);
    selectNodes({id});
    QuickStyleBar* bar = p.styleBarDock()->bar();
    ASSERT_TRUE(bar);
    const QPoint anchor = bar->mapTo(&p, bar->anchorPoint());
    const QRect barOnPage(bar->barPanel()->mapTo(&p, QPoint()), bar->barPanel()->size());
    const QSize closed = bar->size();
    // The anchor and the bar's height on the page must match the closed state exactly at each
    // moment of the glide; sideways one pixel of slack is left.
    const auto barStaysPut = [&] {
      EXPECT_EQ(bar->mapTo(&p, bar->anchorPoint()), anchor);
      const QPoint now = bar->barPanel()->mapTo(&p, QPoint());
      EXPECT_EQ(now.y(), barOnPage.y());
      EXPECT_NEAR(now.x(), barOnPage.x(), 1);
    };

    // No frame runs before the look: the glide runs on the clock, and a slow build's frame can
    // outlast it; the test drives the glide itself.
    QTest::mouseClick(bar->fillSwatch(), Qt::LeftButton, {}, bar->fillSwatch()->rect().center());
    ASSERT_TRUE(bar->isResizing());
    // Searches direct children only, so an animation belonging to a swatch or button inside the
    // bar isn't taken for the resize.
    auto* resize = bar->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(resize);
    EXPECT_EQ(resize->duration(), QuickStyleBar::kResizeMs);
    resize->setCurrentTime(QuickStyleBar::kResizeMs / 2);
    EXPECT_GT(bar->height(), closed.height());
    barStaysPut();
    testing::finishAnimations(*bar);
    const QSize open = bar->size();
    EXPECT_GT(open.height(), closed.height() + QuickStyleBar::kGap);
    const QWidget* pickerPanel = bar->picker()->parentWidget();
    EXPECT_TRUE(bar->rect().contains(pickerPanel->geometry())) << "the whole picker once settled";
    // Compares two truths: for the low node the picker must lie above the bar, and for the high
    // one it must not.
    EXPECT_EQ(pickerPanel->geometry().top() < bar->barPanel()->geometry().top(), std::string(id) == "low")
        << "the picker opens away from the selection";
    barStaysPut();

    QTest::mouseClick(bar->fillSwatch(), Qt::LeftButton, {}, bar->fillSwatch()->rect().center());
    ASSERT_TRUE(bar->isResizing());
    // Closing runs on the same animation object as opening, so the pointer found earlier still
    // drives it.
    resize->setCurrentTime(QuickStyleBar::kResizeMs / 2);
    EXPECT_LT(bar->height(), open.height());
    barStaysPut();
    testing::finishAnimations(*bar);
    EXPECT_EQ(bar->size(), closed);
    barStaysPut();
  }
}

TEST_F(CanvasOverlaysTest, QuickStyleBarDeleteShowsItsTooltipOnlyAfterTheRest) {
  putNode("n", "b", 100, 400);
  BrainstormCanvas& p = showPage();
  selectNodes({"n"});
  QWidget* remove = p.styleBarDock()->bar()->deleteButton();
  auto* rest = remove->findChild<RestingTooltip*>();
  ASSERT_TRUE(rest);
  const QPointF centre = QRectF(remove->rect()).center();
  // Sent by hand with local, page and global positions, so the hover doesn't depend on where the
  // real pointer is.
  QEnterEvent arrive(centre, remove->mapTo(&p, centre), remove->mapToGlobal(centre));
  QApplication::sendEvent(remove, &arrive);
  EXPECT_TRUE(rest->restTimer().isActive());
  EXPECT_EQ(rest->restTimer().interval(), 400);
  // This is the event Qt sends after its own tooltip delay. The button has to swallow it, or the
  // tip would come before the 400 ms rest is over.
  QHelpEvent early(QEvent::ToolTip, centre.toPoint(), remove->mapToGlobal(centre.toPoint()));
  QApplication::sendEvent(remove, &early);
  EXPECT_FALSE(QToolTip::isVisible()) << "not on Qt's own delay";
  // Stands in for the end of the rest, so the test needn't wait for the timer.
  rest->showNow();
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Delete");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(remove, &leave);
  EXPECT_FALSE(rest->restTimer().isActive()) << "leaving before the rest is over shows nothing";
}

// The bar has no danger look of its own (its delete is a plain icon); the panels and the open
// swatch carry the preset's colours.
TEST_F(CanvasOverlaysTest, QuickStyleBarWithItsFillPickerOnADarkAndALightPreset) {
  putNode("n1", "b", 100, 400);
  putNode("n2", "b", 400, 420);
  theme = followApplicationTheme(container);
  for (const char* presetId : {"dunkel", "hell"}) {
    usePreset(presetId);
    BrainstormCanvas& p = showPage();
    selectNodes({"n1", "n2"});
    QuickStyleBar* bar = p.styleBarDock()->bar();
    ASSERT_TRUE(bar) << presetId;
    click(bar->fillSwatch());
    // Finishes the glide first; in the middle of it the picker hasn't got its full size and the
    // points read below could miss it.
    testing::finishAnimations(*bar);
    testing::runCanvasFrame();
    const ThemePreset& preset = paletteOf(&p).preset;
    const QImage shot = p.grab().toImage();
    for (const QWidget* panel : {bar->barPanel(), bar->picker()->parentWidget()}) {
      const QPoint inside = panel->mapTo(&p, QPoint(3, panel->height() / 2));
      EXPECT_EQ(shot.pixelColor(inside), preset.panel) << presetId;
    }
    // The open swatch's square is framed in the text colour, the closed one in the border colour.
    EXPECT_EQ(shot.pixelColor(bar->fillSwatch()->mapTo(&p, QPoint(24, 15))), preset.text) << presetId;
    EXPECT_EQ(shot.pixelColor(bar->borderSwatch()->mapTo(&p, QPoint(24, 15))), preset.border) << presetId;
    testing::saveScreenshot(p, QString("canvas_quick_style_bar_") + presetId);
    window.reset();
    testing::runCanvasFrame();
  }
}

// Which widget a press routed through the window reaches first, as a user's press would.
class FirstPressReceiverProbe : public QObject {
 public:
  FirstPressReceiverProbe() { qApp->installEventFilter(this); }
  ~FirstPressReceiverProbe() override { qApp->removeEventFilter(this); }
  // Sends the press to the native window and not to a widget, so Qt itself decides which widget
  // lies under the point. Sending it to the widget directly would skip the very thing under test.
  // Returns null if no widget got the press.
  QWidget* pressAt(QWidget& on, QPoint point) {
    receiver_ = nullptr;
    QWidget* window = on.window();
    const QPoint inWindow = on.mapTo(window, point);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    // Ends the press, so no widget keeps the mouse and draws the next press to itself.
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    testing::runCanvasFrame();
    return receiver_;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window object gets the press before any widget and is passed over by the type check. An
    // unaccepted press travels on to the parent widgets, so later receivers are ignored once one
    // is noted.
    if (event->type() == QEvent::MouseButtonPress && !receiver_ && watched->isWidgetType()) {
      receiver_ = static_cast<QWidget*>(watched);
    }
    // False lets the event go on to its receiver; true would stop the press here.
    return false;
  }

 private:
  // A QPointer, as the press may lead to the widget being destroyed before pressAt returns; the
  // result is then null.
  QPointer<QWidget> receiver_;
};

// The floating panels keep room for their shadows round their cards; on a light preset, where
// the shadows are drawn, a press in that room must still reach the canvas beneath it.
TEST_F(ConnectionInspectorOnPageTest, APressBesideAFloatingPanelsCardReachesTheCanvas) {
  putNode("n", "b", 700, 500);
  usePreset("hell");
  theme = followApplicationTheme(container);
  BrainstormCanvas& p = showPage();
  ASSERT_FALSE(panelShadows(paletteOf(&p)).empty()) << "the light preset draws panel shadows";

  // One floating panel: how to bring it up, how to find it with its card, and where beside the
  // card to press. The panel is looked up by a function because some panels are there only after
  // they have been opened.
  struct PanelCase {
    const char* name;
    std::function<void()> open;
    std::function<std::pair<QWidget*, QRect>()> panelAndCard;
    // A point beside the card, from the card's rectangle.
    std::function<QPoint(const QRect&)> beside;
  };
  const auto below = [](const QRect& card) { return QPoint(card.center().x(), card.bottom() + 12); };
  // For the minimap, which sits in the bottom right corner of the page; the other panels are tried
  // 12 pixels below their cards.
  const auto leftOf = [](const QRect& card) { return QPoint(card.left() - 12, card.center().y()); };
  const std::vector<PanelCase> cases = {
      {"canvas toolbar", [] {},
       [&] { return std::pair<QWidget*, QRect>{&toolbar(), toolbar().panelRect()}; }, below},
      {"pen toolbar", [&] { p.state().update([&] { p.state().pen().setActive(true); }); },
       [&] {
         PenToolbar* pen = p.penToolbarDock().toolbar();
         return std::pair<QWidget*, QRect>{pen, pen->panelRect()};
       },
       below},
      {"minimap", [] {},
       [&] {
         Minimap* map = p.minimapDock()->minimap();
         return std::pair<QWidget*, QRect>{map, map->boxRect()};
       },
       leftOf},
      {"connection inspector",
       [&] {
         p.state().update([&] {
           p.state().connectionSelection().select(ConnectionRoute{"a", ConnectionSide::right, "t", ConnectionSide::left});
         });
       },
       [&] {
         ConnectionInspector* inspector = p.inspectorDock()->connectionInspector();
         return std::pair<QWidget*, QRect>{inspector, inspector->panelRect()};
       },
       below},
      {"node inspector", [&] { selectNodes({"n"}); },
       [&] {
         NodeInspector* inspector = p.nodeInspectorDock()->inspector();
         // Without an inspector this gives a null panel and an empty rectangle, so the case fails
         // at the check in the loop and doesn't crash here.
         return std::pair<QWidget*, QRect>{inspector, inspector ? inspector->panelRect() : QRect()};
       },
       below},
  };

  FirstPressReceiverProbe probe;
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts away what the previous case opened. The pen, the nodes and the connection each bring up
    // a panel, and a leftover one could cover the point or take the press.
    p.state().update([&] {
      p.state().pen().setActive(false);
      p.state().selection().clearNodes();
      p.state().connectionSelection().clear();
    });
    c.open();
    testing::runCanvasFrame();
    // Panels may still be gliding to their places; the points are computed from where they come to
    // rest.
    testing::finishAnimations(p);
    const auto [panel, card] = c.panelAndCard();
    ASSERT_TRUE(panel && panel->isVisible());
    const QPoint beside = c.beside(card);
    ASSERT_TRUE(panel->rect().contains(beside)) << "the point lies in the room the panel keeps for its shadows";

    QWidget* canvasGot = probe.pressAt(*panel, beside);
    // A press on the view normally lands on its viewport, a child, so descendants count as the
    // canvas too.
    EXPECT_TRUE(canvasGot == p.canvasView() || p.canvasView()->isAncestorOf(canvasGot))
        << (canvasGot ? canvasGot->metaObject()->className() : "nothing");
    const QPoint onPage = panel->mapTo(&p, beside);
    EXPECT_FALSE(panel->isAncestorOf(p.childAt(onPage)) || p.childAt(onPage) == panel);

    // Opened again because the press that reached the canvas may have cleared the selection that
    // holds the panel open.
    c.open();
    testing::runCanvasFrame();
    const auto [panelAgain, cardAgain] = c.panelAndCard();
    ASSERT_TRUE(panelAgain && panelAgain->isVisible());
    // The other half of the rule: a press on the card itself must still reach the panel, so
    // letting presses through everywhere would fail here.
    QWidget* panelGot = probe.pressAt(*panelAgain, cardAgain.center());
    EXPECT_TRUE(panelGot == panelAgain || panelAgain->isAncestorOf(panelGot))
        << (panelGot ? panelGot->metaObject()->className() : "nothing");
  }
}

}  // namespace
}  // namespace velmora
