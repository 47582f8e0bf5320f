/*
 * Types into the text fields of the task detail dialog while the card or its neighbours change,
 * and checks that text, caret, selection and focus stay and that the typed text is what gets
 * stored. The first test crosses a table of fields with a table of changes and opens a new dialog
 * for each pair. Since it holds the same field pointer throughout, the widget itself has to
 * survive the rebuilds around it. The second test refuses the writes with a full disk and then
 * repeats them.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

#include "app/boards/detail/views/checklist_view.h"
#include "app/boards/detail/views/comment_field.h"
#include "app/boards/detail/views/comments_section.h"
#include "app/boards/detail/views/description_section.h"
#include "app/boards/detail/views/detail_text_button.h"
#include "app/boards/detail/views/growing_text_edit.h"
#include "app/boards/detail/views/task_detail_dialog.h"
#include "app/ui/widgets/toast.h"
#include "app/ui/widgets/user_write.h"
#include "tests/boards/detail/detail_fixture.h"
#include "tests/support/full_disk.h"

namespace velmora {
namespace {

// Where the user stands in a field: the text, the cursor and the other end of the selection.
struct Caret {
  // Cursor and anchor are equal when nothing is selected. Both are compared, as a restored
  // selection could otherwise run in the wrong direction unnoticed.
  QString text;
  int cursor = 0;
  int anchor = 0;
  bool operator==(const Caret&) const = default;
};

Caret caretOf(QWidget* field) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) {
    // QLineEdit does not tell its anchor, so it is worked out as the end of the selection where
    // the cursor is not. In "Card typed" with "ype" selected backwards, start is 6, end is 9 and
    // the cursor 6, so the anchor is 9. Without a selection the start is -1.
    const int start = line->selectionStart();
    if (start < 0) return {line->text(), line->cursorPosition(), line->cursorPosition()};
    const int end = start + static_cast<int>(line->selectedText().size());
    return {line->text(), line->cursorPosition(), line->cursorPosition() == start ? end : start};
  }
  // Any other widget is taken for a QPlainTextEdit, so a new kind of field needs its own branch
  // here and in selectInside.
  auto* text = qobject_cast<QPlainTextEdit*>(field);
  return {text->toPlainText(), text->textCursor().position(), text->textCursor().anchor()};
}

// Selects "ype" of "typed": the caret stands inside a word with a selection, as mid-edit.
void selectInside(QWidget* field) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) {
    // The negative length selects backwards: from 9 to 6 in "Card typed", leaving the cursor at
    // the left end. The text must have at least four characters.
    line->setSelection(line->text().size() - 1, -3);
    return;
  }
  auto* text = qobject_cast<QPlainTextEdit*>(field);
  QTextCursor cursor = text->textCursor();
  // The same selection made in two moves: the first sets the anchor before the last letter, the
  // second takes the cursor three back and keeps the anchor.
  cursor.setPosition(static_cast<int>(text->toPlainText().size()) - 1);
  cursor.setPosition(static_cast<int>(text->toPlainText().size()) - 4, QTextCursor::KeepAnchor);
  text->setTextCursor(cursor);
}

std::ostream& operator<<(std::ostream& out, const Caret& caret) {
  return out << '"' << caret.text.toStdString() << "\" cursor " << caret.cursor << " anchor " << caret.anchor;
}

class TypingThroughChangesTest : public testing::DetailViewTest {
 protected:
  void SetUp() override {
    DetailViewTest::SetUp();
    resetCard();
  }

  // The card as each case starts from.
  void resetCard() {
    // Comments and checklists are replaced as a whole, so what one case typed into them can't
    // satisfy the check of the next.
    store(task().copyWith(
        {.title = "Card",
         .description = "Old description",
         .priority = "medium",
         .comments = std::vector<Comment>{},
         .checklists = std::vector{Checklist({.id = "c", .title = "Packing",
                                              .items = {ChecklistItem({.id = "i", .title = "Item", .isCompleted = false})}})}}));
  }

  void settle() {
    // Several rounds, because work done in one can queue more for the next.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  ChecklistView* checklist(TaskDetailDialog& dialog) { return dialog.findChild<ChecklistView*>(); }
};

// A field of the detail dialog that sync, the API or a team member can refresh while it is typed in.
struct DetailField {
  const char* name;
  std::function<QWidget*(TaskDetailDialog&)> open;  // starts editing, answers the field
  // Finishes the edit as a user would, by Return or the save button, once the caret is back at the
  // end.
  std::function<void(TaskDetailDialog&, QWidget*)> commit;
  std::function<std::string(const Task&)> stored;
  std::string expected;
};

// A change that reaches the dialog through the task list holder.
struct Change {
  const char* name;
  // Runs twice in each case, so it must be able to follow itself.
  std::function<void()> apply;
};

TEST_F(TypingThroughChangesTest, AFieldBeingTypedInKeepsItsTextCaretAndFocusThroughChangesAndStoresWhatWasTyped) {
  const std::vector<DetailField> fields = {
      {"title",
       [](TaskDetailDialog& dialog) {
         dialog.startTitleEditing();
         return static_cast<QWidget*>(dialog.titleField());
       },
       [](TaskDetailDialog&, QWidget* field) { QTest::keyClick(field, Qt::Key_Return); },
       [](const Task& task) { return task.title(); }, "Card typed"},
      {"description",
       [](TaskDetailDialog& dialog) {
         auto* section = dialog.findChild<DescriptionSection*>();
         QTest::mouseClick(section->box(), Qt::LeftButton);
         // The click leads to a rebuild that comes later, so the field is looked for after a few
         // rounds, among all description sections the dialog then has. Null is answered when none
         // is in editing, and the test stops on it.
         for (int i = 0; i < 3; ++i) QApplication::processEvents();
         for (DescriptionSection* shown : dialog.findChildren<DescriptionSection*>()) {
           if (shown->field()) return static_cast<QWidget*>(shown->field());
         }
         return static_cast<QWidget*>(nullptr);
       },
       [](TaskDetailDialog&, QWidget* field) {
         // Relies on the field being a direct child of its section.
         auto* section = qobject_cast<DescriptionSection*>(field->parentWidget());
         QTest::mouseClick(section->saveButton(), Qt::LeftButton);
       },
       [](const Task& task) { return task.description().value_or(""); }, "Old description typed"},
      {"checklist title",
       [this](TaskDetailDialog& dialog) {
         checklist(dialog)->startTitleEditing();
         return static_cast<QWidget*>(checklist(dialog)->titleField());
       },
       [](TaskDetailDialog&, QWidget* field) { QTest::keyClick(field, Qt::Key_Return); },
       [](const Task& task) { return task.checklists().front().title(); }, "Packing typed"},
      {"checklist item",
       [this](TaskDetailDialog& dialog) { return static_cast<QWidget*>(checklist(dialog)->addField()); },
       [](TaskDetailDialog&, QWidget* field) { QTest::keyClick(field, Qt::Key_Return); },
       [](const Task& task) { return task.checklists().front().items().back().title(); }, "typed"},
      {"comment",
       [](TaskDetailDialog& dialog) {
         return static_cast<QWidget*>(dialog.findChild<CommentsSection*>()->field());
       },
       [](TaskDetailDialog&, QWidget* field) { QTest::keyClick(field, Qt::Key_Return); },
       [](const Task& task) { return task.comments().empty() ? "" : task.comments().back().text(); }, "typed"},
  };
  // The first change hits the open card, even the title that may be in editing: "Their title" is
  // stored meanwhile, and "Card typed" has to win on Return. The second leaves the card alone and
  // merely makes the list holder report a new list.
  const std::vector<Change> changes = {
      {"the card changed elsewhere",
       [this] { store(task().copyWith({.title = "Their title", .priority = "high"})); }},
      {"a card added beside it",
       [this] { container.notifier(tasksProvider).createTask("b", "todo", "Neighbour"); }},
  };
  for (const DetailField& each : fields) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(each.name) + " / " + change.name);
      TaskDetailDialog dialog(container, kTaskId);
      dialog.show();
      dialog.activateWindow();
      // A widget has the focus only in an active window, so the focus checks below would fail
      // without this wait.
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
      QWidget* field = each.open(dialog);
      settle();
      ASSERT_NE(field, nullptr);
      field->setFocus();
      settle();
      // Starting to edit may leave text selected; moving to the end drops the selection, so the
      // keys add to the text instead of replacing it.
      if (auto* line = qobject_cast<QLineEdit*>(field)) line->end(false);
      if (auto* text = qobject_cast<QPlainTextEdit*>(field)) text->moveCursor(QTextCursor::End);
      // The item and comment fields start empty. The others hold a text already and get a leading
      // blank, as in "Card typed".
      QTest::keyClicks(field, each.name == std::string("checklist item") || each.name == std::string("comment")
                                  ? "typed"
                                  : " typed");
      selectInside(field);
      const Caret before = caretOf(field);

      change.apply();
      settle();
      change.apply();  // a second change while the first one's rebuild is still settling
      settle();

      EXPECT_EQ(caretOf(field), before);
      EXPECT_TRUE(field->hasFocus());
      field->setFocus();
      // "ype" is still selected; the caret goes to the end so that no key of the commit can
      // replace it.
      if (auto* line = qobject_cast<QLineEdit*>(field)) line->end(false);
      if (auto* text = qobject_cast<QPlainTextEdit*>(field)) text->moveCursor(QTextCursor::End);
      each.commit(dialog, field);
      settle();
      EXPECT_EQ(each.stored(task()), each.expected);
      // Closed before the card is reset, so the reset does not run into a field still in editing.
      dialog.reject();
      settle();
      resetCard();
    }
  }
}

// On a full disk a title, a description or a comment is not stored: the dialog says so and why,
// and what was typed stays in its field, to be stored with the next try once there is room.
TEST_F(TypingThroughChangesTest, TextTheDiskRefusesStaysInItsFieldAndTheDialogSaysWhy) {
  TaskDetailDialog dialog(container, kTaskId);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.startTitleEditing();
  settle();
  QLineEdit* title = dialog.titleField();
  ASSERT_NE(title, nullptr);
  title->end(false);
  QTest::keyClicks(title, " typed");
  auto* comment = dialog.findChild<CommentsSection*>()->field();
  {
    // The disk counts as full until this block ends, and for the file the cards are written to.
    const testing::FullDisk full(tasksBox().box().file().path());
    QTest::keyClick(title, Qt::Key_Return);
    settle();
    ASSERT_NE(notSavedToast(&dialog), nullptr);
    EXPECT_EQ(notSavedToast(&dialog)->text(), "The card could not be saved. The disk is full.");
    // The same widget, not merely one with the same text: the refused save must not have ended the
    // editing.
    EXPECT_EQ(dialog.titleField(), title);
    EXPECT_EQ(title->text(), "Card typed");

    comment->setFocus();
    QTest::keyClicks(comment, "A comment");
    QTest::keyClick(comment, Qt::Key_Return);
    settle();
    EXPECT_EQ(notSavedToast(&dialog)->text(), "The comment could not be saved. The disk is full.");
    EXPECT_EQ(comment->toPlainText(), "A comment");
  }
  // There is room again, yet nothing has been stored: a refused write is not made up for until the
  // user presses Return once more.
  EXPECT_EQ(task().title(), "Card");
  EXPECT_TRUE(task().comments().empty());
  QTest::keyClick(comment, Qt::Key_Return);
  title->setFocus();
  QTest::keyClick(title, Qt::Key_Return);
  settle();
  EXPECT_EQ(task().title(), "Card typed");
  // Exactly one, so the refused attempt has left no second copy behind.
  ASSERT_EQ(task().comments().size(), 1u);
  EXPECT_EQ(task().comments().front().text(), "A comment");
}

}  // namespace
}  // namespace velmora
