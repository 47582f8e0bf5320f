#include "app/shell/frame/views/editor_shortcut_filter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/shell/frame/shell_fixture.h"

namespace velmora {
namespace {

// Counts the keys that reach the screen around the editors.
class ScreenAround : public QWidget {
 public:
  std::vector<int> heard;

 protected:
  void keyPressEvent(QKeyEvent* event) override { heard.push_back(event->key()); }
};

class EditorShortcutFilterTest : public testing::ShellTest {
 protected:
  EditorShortcutFilterTest() { openProfileStorage("ada"); }

  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    line = new QLineEdit("Alpha beta");
    layout->addWidget(line);
    view = new QGraphicsView(&scene);
    layout->addWidget(view);
    label = scene.addText(QString());
    label->setPlainText("Alpha beta");
    label->setTextInteractionFlags(Qt::TextEditorInteraction);
    new EditorShortcutFilter(container, window, [this](const std::string& action) {
      actions.push_back(action);
      return true;
    });
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Focuses the one-line title or the scene's label editor with the caret after "Alpha".
  QWidget* focusEditor(bool inScene) {
    if (!inScene) {
      line->setFocus();
      line->setCursorPosition(5);
      return line;
    }
    view->setFocus();
    label->setFocus();
    QTextCursor cursor = label->textCursor();
    cursor.setPosition(5);
    label->setTextCursor(cursor);
    return view;
  }
  QString text(bool inScene) const { return inScene ? label->toPlainText() : line->text(); }

  ScreenAround window;
  QGraphicsScene scene;
  QLineEdit* line = nullptr;
  QGraphicsView* view = nullptr;
  QGraphicsTextItem* label = nullptr;
  std::vector<std::string> actions;
};

// Ctrl+K deletes to the end of the line in both editors on its own, and Alt+Q types a "q".
TEST_F(EditorShortcutFilterTest, RegistryCombinationsActBeforeTheEditorAndChangeNoText) {
  for (const bool inScene : {false, true}) {
    SCOPED_TRACE(inScene ? "label editor" : "title field");
    actions.clear();
    window.heard.clear();
    QWidget* editor = focusEditor(inScene);

    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(actions, std::vector<std::string>{"global.search"});
    EXPECT_EQ(text(inScene), "Alpha beta");

    QTest::keyClick(editor, Qt::Key_Q, Qt::AltModifier);  // the canvas's zoom out
    EXPECT_EQ(text(inScene), "Alpha beta");
    EXPECT_EQ(std::ranges::count(window.heard, Qt::Key_Q), 1) << "the screen around hears it";

    // Plain keys, Shift combinations and the text editing keys stay the editor's.
    QTest::keyClick(editor, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(inScene), "Alpha beta");
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(text(inScene), "Alphax beta");
    EXPECT_EQ(actions.size(), 1u);
    if (inScene) {
      label->setPlainText("Alpha beta");
    } else {
      line->setText("Alpha beta");
    }
  }
}

}  // namespace
}  // namespace velmora
