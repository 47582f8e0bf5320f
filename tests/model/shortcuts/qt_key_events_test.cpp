/*
 * Checks how Qt key events become ShortcutKeyEvent values and how keyboard focus is judged to be
 * in a text field. The physical key comes from the native scan code when there is one and
 * otherwise from the Qt key, while the logical key and its label follow what the layout types. The
 * focus tests put a real widget into a shown window, because the answer depends on the
 * application's focus widget. They need a running QApplication and a platform where windows can
 * become active.
 */
#include "app/model/shortcuts/qt_key_events.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/model/shortcuts/key_ids.h"
#include "app/model/shortcuts/shortcut_matcher.h"
#include "tests/model/shortcuts/native_keys.h"

namespace velmora {
namespace {

using testing::nativeCode;

struct QtKeyCase {
  const char* what;
  friend void PrintTo(const QtKeyCase& c, std::ostream* out) { *out << c.what; }
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  QString text;
  std::uint32_t native;  // 0: a synthetic event
  std::int64_t physicalKey;
  // Lower-case character code for letters, the typed character for other printable keys, and the
  // Qt key value for named ones such as F5.
  std::int64_t logicalKey;
  const char* logicalLabel;
};

class ShortcutKeyEventOf : public ::testing::TestWithParam<QtKeyCase> {};

TEST_P(ShortcutKeyEventOf, ReadsKeysWithAndWithoutNativeScanCodes) {
  const QtKeyCase& c = GetParam();
  QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.native, 0, 0, c.text);
  const ShortcutKeyEvent read = shortcutKeyEventOf(event);
  EXPECT_EQ(read.kind, KeyEventKind::down) << c.what;
  EXPECT_EQ(read.physicalKey, c.physicalKey) << c.what;
  EXPECT_EQ(read.logicalKey, c.logicalKey) << c.what;
  EXPECT_EQ(read.logicalLabel, c.logicalLabel) << c.what;
}

const auto kCtrl = Qt::ControlModifier;
const auto kNone = Qt::NoModifier;

// Ctrl+A carries the control character \x01 as its text, so the letter cannot be taken from there;
// the result must still be 'a' and "A". For that key nativeCode(30, 0x1E) is 38 on X11 and 0x1E on
// Windows. The right Control gets 0xE4 through its native code, since Qt::Key_Control alone means
// the left key's 0xE0.
INSTANTIATE_TEST_SUITE_P(
    Events, ShortcutKeyEventOf,
    ::testing::Values(
        QtKeyCase{"Ctrl+A typed", Qt::Key_A, kCtrl, "\x01", nativeCode(30, 0x1E),
                  keyIdOfCharacter('A'), 'a', "A"},
        QtKeyCase{"Ctrl+A synthetic", Qt::Key_A, kCtrl, "", 0, keyIdOfCharacter('A'), 'a', "A"},
        QtKeyCase{"French A at the Q position", Qt::Key_A, kNone, "a", nativeCode(16, 0x10),
                  keyIdOfCharacter('Q'), 'a', "A"},
        QtKeyCase{"Shift+1 typed", Qt::Key_Exclam, Qt::ShiftModifier, "!", nativeCode(2, 0x02),
                  keyIdOfCharacter('1'), '!', "!"},
        QtKeyCase{"Shift+1 synthetic", Qt::Key_Exclam, Qt::ShiftModifier, "!", 0,
                  keyIdOfCharacter('1'), '!', "!"},
        QtKeyCase{"German umlaut", 0xDC, kNone, "\u00FC", nativeCode(26, 0x1A),
                  keyIdOfUsage(0x2F), 0xFC, "\u00DC"},
        QtKeyCase{"F5", Qt::Key_F5, kCtrl, "", nativeCode(63, 0x3F), keyIdOfUsage(0x3E),
                  Qt::Key_F5, "F5"},
        QtKeyCase{"Space", Qt::Key_Space, kNone, " ", 0, keyIdOfUsage(0x2C), ' ', "Space"},
        QtKeyCase{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", nativeCode(96, 0x11C),
                  keyIdOfUsage(0x58), Qt::Key_Enter, "Enter"},
        QtKeyCase{"keypad Enter synthetic", Qt::Key_Enter, Qt::KeypadModifier, "\r", 0,
                  keyIdOfUsage(0x58), Qt::Key_Enter, "Enter"},
        QtKeyCase{"right Control", Qt::Key_Control, kCtrl, "", nativeCode(97, 0x11D),
                  keyIdOfUsage(0xE4), Qt::Key_Control, "Control"}));

TEST(ShortcutKeyEventOf, ReadsKindAndModifiers) {
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "", true);
  const ShortcutKeyEvent repeated = shortcutKeyEventOf(repeat);
  EXPECT_EQ(repeated.kind, KeyEventKind::repeat);
  // Ctrl and Shift fill the second and fourth slots; the release below fills the first and third
  // with Meta and Alt, so the two cases together set each slot once.
  EXPECT_EQ(repeated.modifiers, (ShortcutModifiers{false, true, false, true}));

  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::MetaModifier | Qt::AltModifier);
  const ShortcutKeyEvent released = shortcutKeyEventOf(release);
  EXPECT_EQ(released.kind, KeyEventKind::up);
  EXPECT_EQ(released.modifiers, (ShortcutModifiers{true, false, true, false}));
}

TEST(ShortcutKeyEventOf, NativeAndSyntheticEventsMatchTheSameAction) {
  const ShortcutBindings defaults;
  QKeyEvent native(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier, nativeCode(16, 0x10), 0, 0, "q");
  QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier);
  for (QKeyEvent* event : {&native, &synthetic}) {
    // Alt combinations match by position, so both events must give the id of Q: one through the
    // scan code, the other through Qt::Key_Q.
    EXPECT_EQ(matchShortcut(defaults, ShortcutScope::brainstorm, shortcutKeyEventOf(*event), false),
              "brainstorm.zoomOut");
  }
}

// One focusable widget in a shown, active window.
class FocusedWidget : public ::testing::Test {
 protected:
  // Call it once per test, since the window takes one layout. The layout hands the widget to the
  // window, which deletes it. A failing ASSERT here leaves only this function, and the test goes
  // on.
  void focus(QWidget* widget) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(widget);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    widget->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), widget);
  }
  QWidget window;
};

TEST_F(FocusedWidget, LineEditTakesText) {
  focus(new QLineEdit);
  EXPECT_TRUE(isTextFieldFocused());
}

TEST_F(FocusedWidget, PlainTextEditTakesText) {
  focus(new QPlainTextEdit);
  EXPECT_TRUE(isTextFieldFocused());
}

TEST_F(FocusedWidget, ReadOnlyFieldsDoNotCount) {
  auto* line = new QLineEdit;
  line->setReadOnly(true);
  focus(line);
  EXPECT_FALSE(isTextFieldFocused());
  auto* text = new QTextEdit;
  text->setReadOnly(true);
  window.layout()->addWidget(text);
  text->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(isTextFieldFocused());
}

TEST_F(FocusedWidget, ButtonIsNoTextField) {
  focus(new QPushButton("Go"));
  EXPECT_FALSE(isTextFieldFocused());
  // Leaves no focus widget, so the query must also answer false when there is nothing to inspect.
  QApplication::focusWidget()->clearFocus();
  EXPECT_FALSE(isTextFieldFocused());
}

TEST_F(FocusedWidget, EditedTextItemOfAGraphicsScene) {
  QGraphicsScene scene;
  auto* item = scene.addText("node");
  item->setFlag(QGraphicsItem::ItemIsFocusable);
  auto* view = new QGraphicsView(&scene);
  focus(view);
  // The view holds the widget focus in both checks. What changes is the scene's text item, which
  // counts once it is editable and focused.
  EXPECT_FALSE(isTextFieldFocused());
  item->setTextInteractionFlags(Qt::TextEditorInteraction);
  item->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(isTextFieldFocused());
}

}  // namespace
}  // namespace velmora
