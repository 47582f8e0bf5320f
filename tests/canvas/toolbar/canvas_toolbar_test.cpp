// The canvas toolbar offscreen: tooltips from the bindings in force, disabled and busy buttons,
// the pen's active look, and the zoom label.
#include "app/canvas/toolbar/views/canvas_toolbar.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QApplication>

#include <QTest>
#include <map>
#include <string>

#include "app/canvas/toolbar/toolbar_texts.h"
#include "app/canvas/toolbar/views/toolbar_button.h"
#include "app/canvas/toolbar/views/zoom_label.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/model/shortcuts/key_ids.h"
#include "app/model/shortcuts/shortcut_registry.h"
#include "app/ui/theme/application_theme.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using Button = CanvasToolbar::Button;

// The bindings as the test sets them, in place of those of the app settings.
inline const StateProvider<ShortcutBindings> testBindings{[](Ref&) { return ShortcutBindings(); }};

TEST(ToolbarTexts, TooltipsNameTheBindingAndTheZoomReadsAsAWholePercentage) {
  const ShortcutBindings defaults;
  EXPECT_EQ(toolbarTooltip("Undo", "brainstorm.undo", defaults), "Undo (Ctrl+Z)");
  EXPECT_EQ(toolbarTooltip("Pen", std::nullopt, defaults), "Pen");
  // An id without a binding leaves the bare label, with no empty brackets after it.
  EXPECT_EQ(toolbarTooltip("Odd", "no.such.action", defaults), "Odd");
  // 35.5 becomes 36%, so the percentage is rounded and not cut off.
  const std::pair<double, const char*> zooms[] = {{1.2345, "123%"}, {1.0, "100%"}, {0.355, "36%"}, {0.1, "10%"}};
  for (const auto& [zoom, text] : zooms) EXPECT_EQ(zoomPercentText(zoom), text) << zoom;
}

// Counts the callbacks of a toolbar whose bindings the tests can change while it is showing.
class CanvasToolbarTest : public ::testing::Test {
 protected:
  CanvasToolbarTest() {
    testing::useBundledTheme();
    // Watching testBindings, and not returning a fixed value, lets a later set on it reach a
    // toolbar that already exists.
    container.override(shortcutBindingsProvider, [](Ref& ref) { return ref.watch(testBindings); });
  }

  // The starting point of the tests: undo cannot act, redo can, and nodes are selected. A test
  // copies it and changes the one field it is about. The callbacks capture the fixture, so its
  // counters go on counting after setInputs.
  CanvasToolbar::Inputs inputs() {
    return {.undo = [this] { ++undos; },
            .redo = [this] { ++redos; },
            .canUndo = false,
            .canRedo = true,
            .zoom = 1.2345,
            .resetZoom = [this] { ++zoomResets; },
            .penOn = false,
            .spread = [this] { ++spreads; },
            .hasSelection = true,
            .tidy = [this] { ++tidies; }};
  }
  static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

  StateContainer container;
  int undos = 0, redos = 0, zoomResets = 0, spreads = 0, tidies = 0;
};

TEST_F(CanvasToolbarTest, ADisabledButtonIgnoresClicksAndKeepsItsTooltipWithTheBinding) {
  CanvasToolbar toolbar(container, inputs());
  toolbar.show();
  ToolbarButton* undo = toolbar.button(Button::undoButton);
  click(undo);
  EXPECT_EQ(undos, 0);
  EXPECT_EQ(undo->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(undo->toolTip(), "Undo (Ctrl+Z)");
  QTest::mouseMove(undo);
  EXPECT_FALSE(undo->isHovered()) << "a disabled button shows no hover";

  ToolbarButton* redo = toolbar.button(Button::redoButton);
  EXPECT_EQ(redo->cursor().shape(), Qt::PointingHandCursor);
  click(redo);
  EXPECT_EQ(redos, 1);

  // setInputs takes a whole set of inputs, so the copy keeps the tidy callback in place. A count
  // of 0 then shows that the missing selection holds the click back, not a missing callback.
  CanvasToolbar::Inputs nothingSelected = inputs();
  nothingSelected.hasSelection = false;
  toolbar.setInputs(nothingSelected);
  click(toolbar.button(Button::tidyButton));
  EXPECT_EQ(tidies, 0);
  // The hint about the selection replaces the usual text, but the binding is still added at the
  // end.
  EXPECT_EQ(toolbar.button(Button::tidyButton)->toolTip(),
            "Tidy up – select nodes first (one node = whole branch) (Alt+T)");

  // A changed binding reaches the tooltip at once.
  const ShortcutBinding ctrlShiftU = makeDefaultBinding(keyIdOfCharacter('U'), false, true, true);
  // The override is given as a stored map would hold it, an action id with an encoded binding, and
  // effectiveBindings turns that into the bindings in force. No setInputs follows, so the new
  // tooltip can come only from the provider.
  container.notifier(testBindings)
      .set(effectiveBindings(std::map<std::string, std::string>{{"brainstorm.undo", encodeBinding(ctrlShiftU)}}));
  EXPECT_EQ(undo->toolTip(), "Undo (Ctrl+Shift+U)");
}

// Tab walks the tools that can act, Space or Enter uses the focused one, and a click leaves the
// keyboard where it was (with the canvas).
TEST_F(CanvasToolbarTest, TabReachesTheToolsThatCanActAndTheKeysUseThem) {
  QWidget window;
  // The field gives the keyboard a place to be before the toolbar is used. The toolbar is moved
  // down by 40 so that it does not cover the field.
  auto* before = new QLineEdit(&window);
  auto* toolbar = new CanvasToolbar(container, inputs(), &window);
  toolbar->move(0, 40);
  window.show();
  // Qt reports a focus widget only within the active window, so without this the focus checks
  // below would see null.
  QApplication::setActiveWindow(&window);
  before->setFocus();
  ToolbarButton* undo = toolbar->button(Button::undoButton);
  ToolbarButton* redo = toolbar->button(Button::redoButton);
  EXPECT_EQ(undo->focusPolicy(), Qt::NoFocus) << "a tool that cannot act is no stop";
  // TabFocus accepts the Tab key but not a click, which is what leaves the focus in the field when
  // redo is clicked next.
  EXPECT_EQ(redo->focusPolicy(), Qt::TabFocus);

  click(redo);
  EXPECT_EQ(redos, 1);
  EXPECT_EQ(QApplication::focusWidget(), before) << "a click took the keys";
  QTest::keyClick(before, Qt::Key_Tab);
  // Tab passes over undo, which takes no focus, and lands on redo.
  ASSERT_EQ(QApplication::focusWidget(), redo);
  QTest::keyClick(redo, Qt::Key_Space);
  QTest::keyClick(redo, Qt::Key_Return);
  // One click, one Space and one Return make three.
  EXPECT_EQ(redos, 3);
  QTest::keyClick(redo, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(redos, 3) << "a combination is a shortcut, not a press";
}

TEST_F(CanvasToolbarTest, WhileASpreadRunsNeitherSpreadNorTidyStartsAnother) {
  CanvasToolbar::Inputs running = inputs();
  // The callbacks and the selection stay as they were, so the running spread is the only reason
  // for the clicks to do nothing.
  running.spreading = true;
  CanvasToolbar toolbar(container, running);
  toolbar.show();
  EXPECT_EQ(toolbar.button(Button::spreadButton)->toolTip(), "Spreading… (Alt+S)");
  click(toolbar.button(Button::spreadButton));
  click(toolbar.button(Button::tidyButton));
  EXPECT_EQ(spreads + tidies, 0);

  // Fresh inputs have the running flag off again. One call each also shows that the clicks made
  // during the spread were dropped and not saved up.
  toolbar.setInputs(inputs());
  click(toolbar.button(Button::spreadButton));
  click(toolbar.button(Button::tidyButton));
  EXPECT_EQ(spreads, 1);
  EXPECT_EQ(tidies, 1);
}

TEST_F(CanvasToolbarTest, ThePenIsHighlightedInTheAccentWhileOnAndTheZoomLabelResets) {
  CanvasToolbar::Inputs penOn = inputs();
  penOn.penOn = true;
  CanvasToolbar toolbar(container, penOn);
  toolbar.show();
  // The colours are read from a picture further down, so the window must be on screen and its
  // animations finished; a button caught halfway through a fade would show a mixed colour.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
  testing::finishAnimations(toolbar);
  ToolbarButton* pen = toolbar.button(Button::penButton);
  EXPECT_EQ(pen->toolTip(), "Pen on — draw on the canvas (Esc to stop)") << "the pen has no binding";
  EXPECT_EQ(toolbar.zoomLabel()->text(), "123%");
  click(toolbar.zoomLabel());
  EXPECT_EQ(zoomResets, 1);

  const QImage shot(testing::saveScreenshot(toolbar, "canvas_toolbar_pen_on"));
  // Without a picture the pixel counts below would mean nothing, so the test stops here.
  ASSERT_FALSE(shot.isNull());
  const qreal ratio = shot.devicePixelRatio();
  // The accent is taken from the toolbar's own palette, so the check holds for whichever accent
  // the theme sets.
  const QColor accent = resolveAccentColor(paletteOf(&toolbar));
  const auto accentPixelsIn = [&](ToolbarButton* button) {
    // Widgets are measured in logical pixels and the picture in device pixels. With a ratio of 2,
    // a button at x = 30 that is 20 wide covers the pixels 60 to 99.
    const QRect area(button->mapTo(&toolbar, QPoint(0, 0)) * ratio, button->size() * ratio);
    int count = 0;
    // QRect's bottom and right are the last row and column inside the area, hence the <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        // Smoothed edges blend the icon with its background, so each channel may be off by up to
        // 39: an accent channel of 100 accepts 61 to 139.
        if (std::abs(c.red() - accent.red()) < 40 && std::abs(c.green() - accent.green()) < 40 &&
            std::abs(c.blue() - accent.blue()) < 40) {
          ++count;
        }
      }
    }
    return count;
  };
  // How many pixels an icon fills depends on how it is drawn, so a lower bound is enough. The fit
  // button at 0 shows that the tolerance does not count an ordinary icon as accented.
  EXPECT_GT(accentPixelsIn(pen), 10) << "the pen's icon in the accent";
  EXPECT_EQ(accentPixelsIn(toolbar.button(Button::fitButton)), 0);
}

}  // namespace
}  // namespace velmora
