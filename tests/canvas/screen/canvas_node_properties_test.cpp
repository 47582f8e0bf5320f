// The node inspector on the canvas page over a real profile: where it stands and when, its rows
// by the node's kind, what its steppers, sliders and actions store and in how many undo steps,
// its sideways scrolling and its look on a dark and a light preset.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <numbers>

#include "app/model/settings/app_settings_notifier.h"
#include "app/canvas/layout/fit_text.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/canvas/nodes/node_geometry.h"
#include "app/canvas/panels/views/property_action.h"
#include "app/canvas/panels/views/property_slider.h"
#include "app/canvas/panels/views/property_stepper.h"
#include "app/canvas/panels/views/node_properties.h"
#include "app/canvas/nodes/views/node_label_editor.h"
#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/canvas/screen/views/canvas_node_properties_dock.h"
#include "app/canvas/screen/views/canvas_toolbar_dock.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/theme/theme_palette.h"
#include "app/theme/theme_preset.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "tests/canvas/screen/canvas_page_test.h"
#include "tests/canvas/screen/canvas_page_window.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"
#include "tests/support/answered_file_chooser.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using NodeAction = NodeInspector::Action;

// Drives a real canvas page through its state, its key handler and synthesised mouse events, then
// checks stored nodes, undo stack and inspector widgets against each other. A test stores its
// nodes, calls showPage and selects a node before touching the inspector, because the click
// helpers use inspector() unchecked. Helpers that change something run a canvas frame before they
// return, so the assertions after them read the updated page.
class NodeInspectorOnPageTest : public testing::CanvasPageTest {
 protected:
  // Replaces the whole selection; an empty set clears it. The change goes through the state's
  // update and a frame, so the inspector has reacted by the time this returns.
  void selectNodes(std::set<std::string> ids) {
    page->state().update([&] { page->state().selection().select(std::move(ids)); });
    testing::runCanvasFrame();
  }
  NodeInspector* inspector() const { return page->nodeInspectorDock()->inspector(); }
  // No inspector at all counts as not shown, so tests can ask this before anything was selected.
  bool inspectorShown() const { return inspector() && inspector()->isVisible(); }
  // Counts what lies on the undo stack. A transaction still open is a separate matter, which tests
  // check through openTransactions.
  std::size_t undoSteps() { return container.notifier(canvasUndoProvider).undoStack().size(); }
  // Takes the same path as a keyboard command, with "b" as the board that the tests put their
  // nodes on.
  void undo() {
    page->keyHandler().runCanvasCommand("brainstorm.undo", "b");
    testing::runCanvasFrame();
  }
  // The arrow rectangles are static and in the coordinates of the stepper's field, so the click
  // has to go to that inner widget and not to the stepper.
  void clickArrow(InspectorField field, bool up) {
    QWidget* box = inspector()->stepper(field)->field();
    const QRect arrow = up ? InspectorStepper::upArrowRect() : InspectorStepper::downArrowRect();
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    testing::runCanvasFrame();
  }
  // The assertion leaves only this helper, not the calling test: a missing button is recorded as a
  // failure and the test runs on. The button is not touched after the click, since an action can
  // rebuild the rows or remove the node.
  void clickAction(NodeAction which) {
    InspectorAction* button = inspector()->action(which);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    testing::runCanvasFrame();
  }
  // A fatal assertion can't be used in a function that returns a value, so a missing preset is
  // recorded as a failure and the first one stands in.
  static const ThemePreset& lightPreset() {
    for (const ThemePreset& preset : builtInPresets()) {
      if (preset.id == "hell") return preset;
    }
    ADD_FAILURE() << "no light preset";
    return builtInPresets().front();
  }

};

TEST_F(NodeInspectorOnPageTest, StandsAlongTheTopWhileOneDisplayedNodeIsTheSelection) {
  putNode("a", "b", 100, 400);
  putNode("c", "b", 400, 400);
  // Lies on another board than the one shown, so its id can be selected without the node being
  // displayed.
  nodesBox().put(testing::testNodeAt("elsewhere", "other", 0, 0));
  BrainstormCanvas& p = showPage();
  EXPECT_FALSE(inspectorShown());

  selectNodes({"a"});
  ASSERT_TRUE(inspectorShown());
  // Only the corner needs mapping into page coordinates, as the size stays the same. panelRect is
  // used because the widget itself need not end where the painted panel does.
  const QRect panel(inspector()->mapTo(&p, inspector()->panelRect().topLeft()), inspector()->panelRect().size());
  EXPECT_EQ(panel.topLeft(), QPoint(200, 16));
  // QRect::right() is left + width - 1, so 1 is added to get the outer edge, which must stand 16
  // px from the page's.
  EXPECT_EQ(panel.right() + 1, p.width() - 16);
  // It overlaps the canvas toolbar there and is painted over it.
  const QPoint overToolbar(panel.left() + 4, panel.top() + 4);
  EXPECT_TRUE(inspector()->isAncestorOf(p.childAt(overToolbar)) || p.childAt(overToolbar) == inspector());

  window->resize(900, 700);
  testing::runCanvasFrame();
  // The right margin has to hold at the new width too, which a panel with a fixed width would not
  // manage.
  EXPECT_EQ(inspector()->mapTo(&p, inspector()->panelRect().topRight()).x() + 1, p.width() - 16);

  // A selected connection beside the node leaves the place to the node's inspector.
  p.state().update([&] { p.state().connectionSelection().select(ConnectionRoute{"a", ConnectionSide::right, "c", ConnectionSide::left}); });
  EXPECT_TRUE(inspectorShown());
  // Three ways to lack a single displayed node: two selected, none selected, and one that belongs
  // to another board.
  for (const std::set<std::string>& selection :
       {std::set<std::string>{"a", "c"}, std::set<std::string>{}, std::set<std::string>{"elsewhere"}}) {
    selectNodes(selection);
    EXPECT_FALSE(inspectorShown()) << selection.size();
  }
}

TEST_F(NodeInspectorOnPageTest, RowsFollowTheNodesKind) {
  putNode("n", "b", 100, 400);
  nodesBox().put(testing::testNodeAt("img", "b", 400, 400).copyWith({.imagePath = std::string("/pictures/cat.png")}));
  nodesBox().put(testing::testPenNode("pen", "b", "kurve", std::nullopt, 600, 400, 100, 80));
  showPage();

  selectNodes({"n"});
  EXPECT_EQ(inspector()->captions(), QStringList({"Corners", "Border width", "Font", "Size", "Rotation"}));
  // The lookup gives null for a button the current kind lacks, which is how this test tells the
  // kinds apart.
  EXPECT_EQ(inspector()->action(NodeAction::removeImage), nullptr);
  // Rows rebuilt for another kind while the panel shows keep their full height, rather than the
  // panel squeezing them to its margins.
  const int rowsHeight = inspector()->scrollArea()->widget()->height();
  const int panelHeight = inspector()->height();
  // The later checks only compare for equality, so a baseline that was itself squeezed flat would
  // let them pass. This rules that out.
  ASSERT_GT(rowsHeight, 40);
  const NodeInspector* shown = inspector();
  // Changes the kind under the same id while the node stays selected, so the rows must be rebuilt
  // without any selection change to prompt it.
  container.notifier(nodesProvider).updateNode(
      testing::testNodeAt("n", "b", 100, 400).copyWith({.imagePath = std::string("/pictures/dog.png")}));
  testing::runCanvasFrame();
  ASSERT_EQ(inspector(), shown) << "the same panel takes the node's new kind";
  ASSERT_TRUE(inspector()->action(NodeAction::removeImage));
  EXPECT_EQ(inspector()->scrollArea()->widget()->height(), rowsHeight);
  EXPECT_EQ(inspector()->height(), panelHeight);
  // Back to a plain node, so that the button checks below see "Add image" and not "Remove image".
  container.notifier(nodesProvider).updateNode(testing::testNodeAt("n", "b", 100, 400));
  testing::runCanvasFrame();
  for (const auto& [which, label] : {std::pair{NodeAction::fitText, "Fit size to text"}, std::pair{NodeAction::addImage, "Add image"},
                                     std::pair{NodeAction::remove, "Delete"}}) {
    ASSERT_TRUE(inspector()->action(which)) << label;
    EXPECT_EQ(inspector()->action(which)->toolTip(), label);
  }
  EXPECT_TRUE(inspector()->action(NodeAction::remove)->isDanger());

  selectNodes({"pen"});
  EXPECT_EQ(inspector()->captions(), QStringList({"Line width", "Size", "Rotation"}));
  // Sliders that make no sense for a pen node must be missing altogether, not merely hidden or
  // disabled.
  EXPECT_EQ(inspector()->slider(InspectorField::corners), nullptr);
  EXPECT_EQ(inspector()->slider(InspectorField::fontSize), nullptr);
  EXPECT_EQ(inspector()->stepper(InspectorField::width)->caption(), "W");
  EXPECT_EQ(inspector()->stepper(InspectorField::height)->caption(), "H");
  EXPECT_TRUE(inspector()->action(NodeAction::fitText) && inspector()->action(NodeAction::remove));
  EXPECT_EQ(inspector()->scrollArea()->widget()->height(), rowsHeight);

  selectNodes({"img"});
  ASSERT_TRUE(inspector()->action(NodeAction::removeImage));
  EXPECT_EQ(inspector()->action(NodeAction::removeImage)->toolTip(), "Remove image");
  EXPECT_EQ(inspector()->scrollArea()->widget()->height(), rowsHeight);
}

// Ranges differ by kind: a plain node's width stops at 400 and its height at 40, while a pen node
// may pass both.
TEST_F(NodeInspectorOnPageTest, EachStepperClickIsOneStepWithinTheKindsRange) {
  struct Case {
    const char* name;
    bool pen;
    InspectorField field;
    double start;
    bool up;
    double stored;
  };
  // Clamping by example: 395 + 10 = 405 is stored as 400, and 45 - 10 = 35 as 40, but for a pen
  // node 35 is kept.
  const Case cases[] = {
      {"W + 10 at 395", false, InspectorField::width, 395, true, 400},
      {"W + 10 at 400 stays", false, InspectorField::width, 400, true, 400},
      {"pen W + 10 at 3995", true, InspectorField::width, 3995, true, 4000},
      {"H - 10 at 45", false, InspectorField::height, 45, false, 40},
      {"pen H - 10 at 45", true, InspectorField::height, 45, false, 35},
      {"H + 10 at 100", false, InspectorField::height, 100, true, 110},
  };
  // Both loops number the cases in the same order, so case 0 is node "n0" in each. The index must
  // be set back to 0 between them.
  int index = 0;
  for (const Case& c : cases) {
    const std::string id = "n" + std::to_string(index++);
    MindMapNode node = c.pen ? testing::testPenNode(id, "b", "kurve", std::nullopt, 100, 400, 100, 100)
                             : testing::testNodeAt(id, "b", 100, 400);
    // Width and height both get the start value, so whichever field the case clicks begins there.
    nodesBox().put(node.copyWith({.width = c.start, .height = c.start}));
  }
  showPage();
  index = 0;
  for (const Case& c : cases) {
    const std::string id = "n" + std::to_string(index++);
    selectNodes({id});
    // All cases share one page and one undo stack, so each looks at the growth and not at the
    // total.
    const std::size_t before = undoSteps();
    clickArrow(c.field, c.up);
    const MindMapNode stored = *storedNode(id);
    EXPECT_DOUBLE_EQ(c.field == InspectorField::width ? stored.width() : stored.height(), c.stored) << c.name;
    // A click that changes nothing, as at 400 going up, must not leave an empty undo step behind.
    EXPECT_EQ(undoSteps() - before, c.stored == c.start ? 0u : 1u) << c.name;
    EXPECT_EQ(inspector()->stepper(c.field)->valueText(), QString::number(c.stored)) << c.name;
  }
}

TEST_F(NodeInspectorOnPageTest, SlidersStartWithinTheirRangeAndStoreNothingUntilMoved) {
  // Both values lie outside what the sliders span: the border is wider than the slider's end at 8,
  // and the rotation, stored in radians, is 190 degrees.
  nodesBox().put(testing::testNodeAt("n", "b", 100, 400)
                     .copyWith({.strokeWidth = 9, .rotation = 190 * std::numbers::pi / 180}));
  showPage();
  selectNodes({"n"});
  InspectorSlider* border = inspector()->slider(InspectorField::strokeWidth);
  EXPECT_DOUBLE_EQ(border->position(), 8) << "at its end";
  // The thumb is held at 8 but the label still gives the stored 9, so the user sees the true
  // value.
  EXPECT_EQ(border->labelText(), "9");
  InspectorSlider* rotation = inspector()->slider(InspectorField::rotation);
  // 190 degrees is shown as the same angle one turn back: 190 - 360 = -170.
  EXPECT_DOUBLE_EQ(rotation->position(), -170);
  EXPECT_EQ(rotation->labelText(), "-170");

  // Taking the thumb and letting go again stores nothing and leaves no step.
  const QPoint thumb = border->pointOf(8).toPoint();
  QTest::mousePress(border, Qt::LeftButton, {}, thumb);
  QTest::mouseRelease(border, Qt::LeftButton, {}, thumb);
  testing::runCanvasFrame();
  // Had the release written the thumb's position, the 9 would have become 8 without the user
  // moving anything.
  EXPECT_DOUBLE_EQ(storedNode("n")->strokeWidth(), 9);
  EXPECT_EQ(undoSteps(), 0u);
  // A transaction left open would not show in the stack's size, so it is checked for by itself.
  EXPECT_TRUE(container.notifier(canvasUndoProvider).openTransactions().empty());
}

TEST_F(NodeInspectorOnPageTest, AWholeSliderDragIsOneUndoStep) {
  putNode("n", "b", 100, 400);
  showPage();
  selectNodes({"n"});
  // Kept for the end, where a single undo has to bring back this radius and none of the values
  // passed through during the drag.
  const double before = storedNode("n")->cornerRadius();
  InspectorSlider* corners = inspector()->slider(InspectorField::corners);
  QTest::mousePress(corners, Qt::LeftButton, {}, corners->pointOf(0).toPoint());
  testing::runCanvasFrame();
  EXPECT_DOUBLE_EQ(storedNode("n")->cornerRadius(), 0) << "a press beside the thumb jumps there";
  double last = 0;
  for (int step = 1; step <= 4; ++step) {
    // The targets are 12.5, 25, 37.5 and 50. Writing 50.0 keeps the division from dropping the
    // fractions.
    QTest::mouseMove(corners, corners->pointOf(50.0 * step / 4).toPoint());
    testing::runCanvasFrame();
    // Each move is stored at once, and the slider keeps following the pointer.
    EXPECT_GT(storedNode("n")->cornerRadius(), last) << step;
    last = storedNode("n")->cornerRadius();
    // Storing a value must not rebuild the rows: a new slider would take the place of the one
    // holding the mouse in the middle of the drag.
    EXPECT_EQ(page->nodeInspectorDock()->inspector()->slider(InspectorField::corners), corners);
  }
  QTest::mouseRelease(corners, Qt::LeftButton, {}, corners->pointOf(50).toPoint());
  testing::runCanvasFrame();
  EXPECT_DOUBLE_EQ(storedNode("n")->cornerRadius(), 50);
  EXPECT_EQ(inspector()->slider(InspectorField::corners)->labelText(), "50");
  // One press, four moves and a release stored several values, yet they count as one step.
  EXPECT_EQ(undoSteps(), 1u);

  undo();
  EXPECT_DOUBLE_EQ(storedNode("n")->cornerRadius(), before);
  EXPECT_DOUBLE_EQ(inspector()->slider(InspectorField::corners)->position(), before);
}

// In the program the window around the page takes the focus on a click; a press on a panel
// must leave the keyboard with the canvas all the same.
TEST_F(NodeInspectorOnPageTest, AfterASliderDragOrAStepperClickEscapeClearsTheSelection) {
  putNode("n", "b", 100, 400);
  BrainstormCanvas& p = showPage();
  window->setFocusPolicy(Qt::StrongFocus);
  for (const bool slider : {true, false}) {
    // Selected anew in each round, because Escape cleared the selection at the end of the one
    // before.
    selectNodes({"n"});
    ASSERT_TRUE(inspectorShown());
    // Focus starts on the canvas, so the check below shows whether the press on the panel took it
    // away.
    p.canvasView()->setFocus();
    if (slider) {
      InspectorSlider* corners = inspector()->slider(InspectorField::corners);
      QTest::mousePress(corners, Qt::LeftButton, {}, corners->pointOf(0).toPoint());
      QTest::mouseMove(corners, corners->pointOf(30).toPoint());
      QTest::mouseRelease(corners, Qt::LeftButton, {}, corners->pointOf(30).toPoint());
    } else {
      clickArrow(InspectorField::width, true);
    }
    testing::runCanvasFrame();
    EXPECT_EQ(QApplication::focusWidget(), p.canvasView()) << (slider ? "slider" : "stepper");
    // Sent to the window and not to the canvas, so Qt delivers it to whichever widget has the
    // focus. Sending it straight to the canvas would skip what is being tested.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    testing::runCanvasFrame();
    EXPECT_TRUE(p.state().selection().ids().empty()) << (slider ? "slider" : "stepper");
    EXPECT_FALSE(inspectorShown()) << (slider ? "slider" : "stepper");
  }
}

// A very long label pasted into a node: the other nodes stay painted, and the node shows the
// start of its text, cut at the end rather than at both. Off until the fault it shows is
// mended: after the paste no node is painted in the view while the minimap still shows them.
TEST_F(NodeInspectorOnPageTest, AVeryLongPastedLabelLeavesTheOtherNodesShownAndItsStartVisible) {
  putNode("long", "b", 100, 150);
  putNode("other", "b", 500, 150);
  BrainstormCanvas& p = showPage();
  NodeView* longView = p.nodeView("long");
  ASSERT_NE(longView, nullptr);
  longView->startLabelEditing();
  testing::runCanvasFrame();
  ASSERT_NE(longView->editor(), nullptr);
  // Each repeat adds 18 characters, so the loop ends at 2016 after 112 rounds and the text is cut
  // to 2000 on insertion. It is plain ASCII, so bytes and characters count the same.
  QString text;
  while (text.size() < 2000) text += QStringLiteral("Marktplan Entwurf ");
  QTextCursor cursor = longView->editor()->textCursor();
  // With the whole document selected, insertText replaces the old label instead of adding to it.
  // textCursor() returns a copy, so the cursor is handed back to the editor afterwards.
  cursor.select(QTextCursor::Document);
  cursor.insertText(text.left(2000));
  longView->editor()->setTextCursor(cursor);
  longView->finishNodeEditing();
  testing::runCanvasFrame();
  testing::runCanvasFrame();
  ASSERT_EQ(storedNode("long")->label().size(), 2000u);
  EXPECT_DOUBLE_EQ(storedNode("long")->height(), 600);

  NodeView* otherView = p.nodeView("other");
  ASSERT_NE(otherView, nullptr);
  EXPECT_TRUE(otherView->isVisible());
  // Grabs the viewport and not the view, because mapFromScene gives viewport coordinates.
  const QImage shown = p.canvasView()->viewport()->grab().toImage();
  const QPointF otherCentre = otherView->mapToScene(otherView->boundingRect().center());
  const QPoint at = p.canvasView()->mapFromScene(otherCentre);
  testing::saveScreenshot(*window, "canvas_long_label");
  // The image is in device pixels, so the point is scaled by the pixel ratio before the lookup.
  EXPECT_EQ(shown.pixelColor(at * shown.devicePixelRatio()), paletteOf(p.canvasView()).preset.card)
      << "the other node is painted";
  // The label starts inside the node, under its top padding.
  const QRectF body = longView->boundingRect().adjusted(kNodeViewMargin, kNodeViewMargin, -kNodeViewMargin,
                                                        -kNodeViewMargin);
  // Starting no higher than the body while being taller than it means the text runs over at the
  // bottom only. A label centred on the node would begin above it.
  const QRectF label = longView->labelRect();
  EXPECT_GE(label.top(), body.top());
  EXPECT_GT(label.height(), body.height());
}

TEST_F(NodeInspectorOnPageTest, ASliderDragCutShortByTheSelectionStillEndsItsStep) {
  putNode("n", "b", 100, 400);
  showPage();
  selectNodes({"n"});
  // This pointer is not used again once the selection is cleared, as the panel goes away under the
  // held mouse button. The release is therefore sent to the window.
  InspectorSlider* font = inspector()->slider(InspectorField::fontSize);
  QTest::mousePress(font, Qt::LeftButton, {}, font->pointOf(8).toPoint());
  testing::runCanvasFrame();
  selectNodes({});
  EXPECT_TRUE(container.notifier(canvasUndoProvider).openTransactions().empty());
  QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(5, 600));
  // The next change is a step of its own again.
  selectNodes({"n"});
  clickArrow(InspectorField::width, true);
  // One step for the interrupted drag and one for the stepper click. Had the drag's transaction
  // stayed open, the two could not be counted apart.
  EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(NodeInspectorOnPageTest, ActionsFitPictureAndDeleteTheNodeOneStepEach) {
  nodesBox().put(testing::testNodeAt("t", "b", 100, 400).copyWith({.label = "Fit me", .width = 300, .height = 200}));
  nodesBox().put(testing::testNodeAt("img", "b", 500, 400)
                     .copyWith({.imagePath = std::string("/pictures/cat.png"), .width = 300, .height = 200}));
  showPage();
  // The chooser's answer captures this by reference: empty means the user cancelled, and setting
  // it later changes what the next dialog returns.
  std::optional<std::string> chosen;
  testing::answerFileDialogs(container).openFile = [&](const std::string&) { return chosen; };

  selectNodes({"t"});
  clickAction(NodeAction::fitText);
  // Worked out from the node after fitting, so the check also shows that fitting a fitted node
  // would leave its size alone.
  const std::optional<QSizeF> fitted = fitTextSize(*storedNode("t"));
  EXPECT_EQ(QSizeF(storedNode("t")->width(), storedNode("t")->height()), *fitted);
  EXPECT_NE(storedNode("t")->width(), 300);
  EXPECT_EQ(undoSteps(), 1u);

  // A cancelled choice leaves no step; a chosen file gives the node its picture in one.
  clickAction(NodeAction::addImage);
  EXPECT_EQ(storedNode("t")->imagePath(), std::nullopt);
  EXPECT_EQ(undoSteps(), 1u);
  // A real image is written to disk, since the page reads the chosen file before it stores the
  // path.
  const std::string dog = dataFolder.file("dog.png");
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString(dog)));
  chosen = dog;
  clickAction(NodeAction::addImage);
  // The file is read on a worker thread; the picture follows on this one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return storedNode("t")->imagePath().has_value(); }, 5000));
  testing::runCanvasFrame();
  EXPECT_EQ(storedNode("t")->imagePath(), dog);
  EXPECT_EQ(undoSteps(), 2u);
  EXPECT_TRUE(inspector()->action(NodeAction::removeImage)) << "rebuilt for the image node";

  selectNodes({"img"});
  clickAction(NodeAction::fitText);
  EXPECT_EQ(storedNode("img")->width(), 300) << "an image node keeps its size";
  // Fitting an image node changes nothing and so adds no step; the count stays at 2 from the fit
  // and the added picture.
  EXPECT_EQ(undoSteps(), 2u);
  clickAction(NodeAction::removeImage);
  EXPECT_EQ(storedNode("img")->imagePath(), std::nullopt);
  EXPECT_EQ(undoSteps(), 3u);
  EXPECT_EQ(inspector()->action(NodeAction::removeImage), nullptr);

  clickAction(NodeAction::remove);
  EXPECT_EQ(storedNode("img"), std::nullopt);
  EXPECT_FALSE(inspectorShown());
  EXPECT_EQ(undoSteps(), 4u);
}

TEST_F(NodeInspectorOnPageTest, TheRowScrollsSidewaysByDragAndWheelAndItsBarShowsOnlyWhenItHasToScroll) {
  putNode("n", "b", 100, 400);
  BrainstormCanvas& p = showPage();
  // At 700 px the panel runs from x = 200 to 700 - 16 = 684, which leaves the row 484 px.
  window->resize(700, 700);
  testing::runCanvasFrame();
  selectNodes({"n"});
  QScrollBar* bar = inspector()->scrollArea()->horizontalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->height(), NodeInspector::kScrollBarHeight);
  // The margin also gives the 60 px drag and the wheel turn below room to move without reaching
  // the end.
  ASSERT_GT(bar->maximum(), 100) << "the row does not fit 484 px";
  // Where the bar's handle starts, left, and its track, right: what the page shows there.
  const auto barColors = [&] {
    const QImage shot = p.grab().toImage();
    const int y = bar->height() / 2;
    // Both samples lie 4 px further in than the corner radius, clear of the panel's rounded
    // corners.
    return std::pair{shot.pixelColor(bar->mapTo(&p, QPoint(static_cast<int>(NodeInspector::kRadius) + 4, y))),
                     shot.pixelColor(bar->mapTo(&p, QPoint(bar->width() - static_cast<int>(NodeInspector::kRadius) - 4, y)))};
  };
  const ThemePreset& preset = paletteOf(&p).preset;
  // The row has not been scrolled yet, so the handle stands at the left end and the right end
  // shows bare track.
  EXPECT_EQ(barColors(), std::pair(preset.borderStrong, preset.field));
  const int panelHeight = inspector()->height();

  // Dragging a caption moves the row with the pointer.
  QWidget* strip = inspector()->scrollArea()->widget();
  // Goes through global coordinates to turn a point beside the slider into one on the strip, which
  // is the widget that receives the drag.
  const QPoint caption = strip->mapFromGlobal(
      inspector()->slider(InspectorField::rotation)->parentWidget()->mapToGlobal(QPoint(2, 2)));
  QTest::mousePress(strip, Qt::LeftButton, {}, caption);
  QTest::mouseMove(strip, caption - QPoint(60, 0));
  QTest::mouseRelease(strip, Qt::LeftButton, {}, caption - QPoint(60, 0));
  // Moving the pointer 60 px left pulls the row along with it, so the bar goes from 0 to 60.
  EXPECT_EQ(bar->value(), 60);

  // An up-and-down wheel scrolls it too.
  const QPoint inside = inspector()->scrollArea()->viewport()->rect().center();
  // One notch down with no sideways part: the angle delta is (0, -120) and the pixel delta is
  // empty.
  QWheelEvent wheel(inside, inspector()->scrollArea()->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(inspector()->scrollArea()->viewport(), &wheel);
  // Only the direction is checked, as the distance for one notch is not fixed here.
  EXPECT_GT(bar->value(), 60);
  testing::saveScreenshot(p, "canvas_node_properties_scrolled");

  // With room to spare nothing scrolls and nothing of the bar shows; its room stays, so the
  // panel keeps its height.
  window->resize(1600, 700);
  testing::runCanvasFrame();
  EXPECT_EQ(bar->maximum(), 0);
  // Both ends of the bar have to blend into the panel, while the unchanged height below shows that
  // its space is still kept.
  EXPECT_EQ(barColors(), std::pair(preset.panel, preset.panel));
  EXPECT_EQ(inspector()->height(), panelHeight);
  testing::saveScreenshot(p, "canvas_node_properties_fits");
  EXPECT_EQ(inspector()->mapTo(&p, inspector()->panelRect().topRight()).x() + 1, p.width() - 16);
}

TEST_F(NodeInspectorOnPageTest, PanelAndDangerHoverOnADarkAndALightPreset) {
  putNode("n", "b", 200, 400);
  theme = followApplicationTheme(container);
  for (const char* presetId : {"dunkel", "hell"}) {
    // The first round relies on the dark preset being in force without any setting; the id check
    // further down confirms it.
    if (std::string(presetId) == "hell") container.notifier(appSettingsProvider).setTheme(lightPreset());
    BrainstormCanvas& p = showPage();
    selectNodes({"n"});
    ASSERT_TRUE(inspectorShown()) << presetId;
    InspectorAction* remove = inspector()->action(NodeAction::remove);
    QTest::mouseMove(remove, remove->rect().center());
    testing::runCanvasFrame();
    ASSERT_TRUE(remove->isHovered()) << presetId;
    // The hover colour fades in, so the animation is run to its end before the pixels are read.
    testing::finishAnimations(*remove);
    const ThemePreset& preset = paletteOf(&p).preset;
    EXPECT_EQ(preset.id, presetId);
    const QImage shot = p.grab().toImage();
    const QPoint panel = inspector()->mapTo(&p, inspector()->panelRect().topLeft());
    // Sampled 4 px from the left edge at half height, away from the rounded corners and the rows.
    EXPECT_EQ(shot.pixelColor(panel + QPoint(4, inspector()->panelRect().height() / 2)), preset.panel) << presetId;
    // The hovered delete's corner: 10 % of the danger red over the panel.
    const QColor red = QColor::fromRgba(InspectorAction::kDangerColor);
    // Computes the blend per channel as nine tenths panel and one tenth red. The comparison allows
    // 2 levels of difference for rounding.
    const QColor expected = QColor::fromRgbF(preset.panel.redF() * 0.9f + red.redF() * 0.1f,
                                             preset.panel.greenF() * 0.9f + red.greenF() * 0.1f,
                                             preset.panel.blueF() * 0.9f + red.blueF() * 0.1f);
    const QColor seen = shot.pixelColor(remove->mapTo(&p, QPoint(3, 3)));
    EXPECT_NEAR(seen.red(), expected.red(), 2) << presetId;
    EXPECT_NEAR(seen.green(), expected.green(), 2) << presetId;
    EXPECT_NEAR(seen.blue(), expected.blue(), 2) << presetId;
    testing::saveScreenshot(p, QString("canvas_node_properties_") + presetId);
    // Takes down this round's page so that the next showPage starts afresh under the other preset.
    // The reference p must not be used beyond this point.
    window.reset();
    testing::runCanvasFrame();
  }
}

}  // namespace
}  // namespace velmora
