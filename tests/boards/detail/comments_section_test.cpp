/*
 * Drives the comments section by typing and clicking, with comments going through the real store.
 * Text typed in the field may open the mention suggestions; Return then either takes a suggestion
 * or sends the comment, and the updated card comes back to the section, which shows it as an item.
 * The tests follow that path for team and personal spaces, for editing, deleting and scrolling,
 * and for a viewer whose comment is refused. The space has to be selected before the section is
 * built wherever a test depends on team members.
 */
#include "app/boards/detail/views/comments_section.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/boards/detail/comment_operations.h"
#include "app/boards/detail/views/comment_field.h"
#include "app/boards/detail/views/comment_item.h"
#include "app/boards/detail/views/comment_send_button.h"
#include "app/boards/detail/views/detail_icon_button.h"
#include "app/boards/detail/views/growing_text_edit.h"
#include "app/boards/detail/views/mention_suggestions.h"
#include "app/boards/detail/views/rich_text_view.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/text_link_button.h"
#include "tests/boards/detail/detail_fixture.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CommentsSectionTest : public testing::DetailViewTest {
 protected:
  CommentsSection* showSection() {
    // The window height of 452 is the section's 420 plus the fixture's two margins of 16, and the
    // width of 352 is 320 plus the same margins. The fixed height makes a long list scroll instead
    // of growing the window.
    auto* section = show(new CommentsSection(container, task()));
    section->setFixedHeight(420);
    window.resize(352, 452);
    section->field()->setFocus();
    return section;
  }
  static void type(CommentsSection* section, const QString& text) { QTest::keyClicks(section->field(), text); }
  static void pressReturn(CommentsSection* section, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(section->field(), Qt::Key_Return, modifiers);
  }
  static int cursorOf(CommentsSection* section) { return section->field()->textCursor().position(); }
};

// The weight and colour of the character at `position` of a comment's text.
QTextCharFormat formatAt(CommentItem* item, int position) {
  QTextCursor cursor(&item->textView()->document());
  // charFormat() describes the character before the cursor, so the character at index 3 is read
  // with the cursor at 4.
  cursor.setPosition(position + 1);
  return cursor.charFormat();
}

TEST_F(CommentsSectionTest, TheEmptyFieldShowsItsWholeHintAtEveryWidth) {
  CommentsSection* section = showSection();
  CommentField* field = section->field();
  EXPECT_EQ(field->placeholderText(), QString::fromUtf8("Write a comment\u2026  @ to mention"));
  int oneLine = 0;
  // The widths are those left to the section: the window gets 32 more for its margins, so 288
  // means a window of 320.
  for (const int width : {288, 220, 160}) {
    window.resize(width + 32, window.height());
    QApplication::processEvents();
    // Measures how tall the hint is when wrapped to the field's text width. The huge height of the
    // rectangle keeps it from limiting the result.
    const QRect hint = field->fontMetrics().boundingRect(QRect(0, 0, field->viewport()->width(), 1 << 20),
                                                         Qt::TextWordWrap, field->placeholderText());
    EXPECT_LE(hint.height(), field->viewport()->height()) << width;
    // Keeps the height at the first and widest setting; the check after typing goes back to that
    // same window width, so the two can be compared.
    if (oneLine == 0) oneLine = field->height();
  }
  // Typing gives the field back its one line.
  window.resize(320, window.height());
  type(section, "ok");
  QApplication::processEvents();
  EXPECT_LE(field->height(), oneLine);
}

TEST_F(CommentsSectionTest, MentionsATeamMemberFromTheSuggestionsAndStoresTheMention) {
  // Suggestions come from the current space, so the team has to be selected before the section is
  // built.
  selectTeam();
  CommentsSection* section = showSection();
  EXPECT_TRUE(section->showsEmptyText());

  type(section, "Hi @");
  EXPECT_EQ(section->suggestions()->names(), QStringList{"Ana Ruiz"});  // not Robin, not the pending Ann
  type(section, "an");
  EXPECT_EQ(section->mentionQuery(), "an");
  EXPECT_EQ(section->suggestions()->names(), QStringList{"Ana Ruiz"});
  EXPECT_TRUE(section->suggestions()->isVisible());

  // While the list is open, Return takes the suggestion and sends nothing. It completes "@an" to
  // the first name and a space, which makes "Hi @Ana " eight characters long with the cursor at
  // the end.
  pressReturn(section);
  EXPECT_EQ(section->field()->toPlainText(), "Hi @Ana ");
  EXPECT_EQ(cursorOf(section), 8);
  EXPECT_FALSE(section->mentionQuery());
  EXPECT_FALSE(section->suggestions()->isVisible());
  EXPECT_THAT(task().comments(), IsEmpty());

  type(section, "see @ann");  // a pending member: highlighted, never stored
  // "@ann" matches nobody who may be suggested, so the list is closed and this Return sends. The
  // trailing text is kept, but only the member who has joined ends up in the mentions.
  pressReturn(section);
  ASSERT_EQ(task().comments().size(), 1u);
  const Comment stored = task().comments().front();
  EXPECT_EQ(stored.text(), "Hi @Ana see @ann");
  EXPECT_THAT(stored.mentions(), ElementsAre("u-ana"));
  // The author is recorded by the id of the member entry in the team, not by the id of the
  // signed-in account.
  EXPECT_EQ(stored.authorId(), "u-robin");
  EXPECT_EQ(stored.authorName(), "Robin");
  EXPECT_EQ(stored.createdAt(), now());
  EXPECT_EQ(section->field()->toPlainText(), "");
  EXPECT_EQ(section->countText(), "1");

  CommentItem* item = section->item(stored.id());
  ASSERT_NE(item, nullptr);
  // The fixture's clock is fixed at 16:00, so the label does not depend on when the test runs.
  EXPECT_EQ(item->timeLabel(), "today 16:00");
  const QColor accent = resolveAccentColor(paletteOf());
  // In "Hi @Ana see @ann" the first mention starts at index 3, "see" at 8 and the second mention
  // at 12.
  EXPECT_EQ(formatAt(item, 3).fontWeight(), 700);    // "@Ana"
  EXPECT_EQ(formatAt(item, 3).foreground().color(), accent);
  EXPECT_EQ(formatAt(item, 12).fontWeight(), 700);   // "@ann"
  EXPECT_NE(formatAt(item, 8).fontWeight(), 700);    // "see"

  type(section, "thanks @");
  EXPECT_TRUE(section->suggestions()->isVisible());
  QApplication::processEvents();  // lay out the opened list before the picture
  EXPECT_EQ(section->suggestions()->row(0)->height(), 32);
  testing::saveScreenshot(window, "detail-comments-mention");

  // A click on a suggestion inserts it as Return does.
  QTest::mouseClick(section->suggestions()->row(0), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return section->field()->toPlainText() == "thanks @Ana "; }));
}

TEST_F(CommentsSectionTest, PersonalSpaceKeysAndBlankComments) {
  CommentsSection* section = showSection();
  type(section, "@ro");
  EXPECT_FALSE(section->suggestions()->isVisible());
  // Shift+Return and Enter on the keypad break the line; the final break they leave is trimmed
  // when the comment is stored.
  pressReturn(section, Qt::ShiftModifier);
  type(section, "x");
  QTest::keyClick(section->field(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(section->field()->toPlainText(), "@ro\nx\n");
  pressReturn(section, Qt::ControlModifier);  // other modifiers still send
  ASSERT_EQ(task().comments().size(), 1u);
  EXPECT_EQ(task().comments().front().text(), "@ro\nx");
  EXPECT_THAT(task().comments().front().mentions(), IsEmpty());
  // Without a member entry the author is the account itself.
  EXPECT_EQ(task().comments().front().authorId(), "1700000000000009");

  // A held Return sends once; its repeats neither send again nor break the line.
  type(section, "held");
  pressReturn(section);
  // The last argument marks the event as an auto-repeat, which is how a held key differs from a
  // second press.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
  QApplication::sendEvent(section->field(), &repeat);
  EXPECT_EQ(task().comments().size(), 2u);
  EXPECT_EQ(section->field()->toPlainText(), "");

  // Neither Return nor the button sends blank text, and the field keeps its spaces, whereas a sent
  // comment clears it.
  type(section, "   ");
  pressReturn(section);
  QTest::mouseClick(section->sendButton(), Qt::LeftButton);
  EXPECT_EQ(task().comments().size(), 2u);
  EXPECT_EQ(section->field()->toPlainText(), "   ");
}

TEST_F(CommentsSectionTest, EditKeepsTimeAuthorAndPlaceAndDeleteRemovesAtOnce) {
  selectTeam();
  CommentsSection* section = showSection();
  // The user's own name is not suggested, so "@robin" leaves the list closed and the Return after
  // it sends at once.
  for (const char* text : {"first", "second @robin", "third"}) {
    type(section, text);
    pressReturn(section);
  }
  ASSERT_EQ(task().comments().size(), 3u);
  const Comment second = task().comments()[1];
  CommentItem* item = section->item(second.id());
  EXPECT_FALSE(item->editButton()->isVisible());
  // The pointer first goes to a corner, so that the next move really enters the item and counts as
  // hovering.
  QTest::mouseMove(&window, QPoint(1, 1));
  QTest::mouseMove(item, QPoint(10, 5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return item->editButton()->isVisible(); }));

  QTest::mouseClick(item->editButton(), Qt::LeftButton);
  ASSERT_TRUE(item->isEditing());
  EXPECT_FALSE(item->editButton()->isVisible());
  item->editField()->selectAll();
  // The new text is trimmed and its mentions are worked out again; id, time and author stay those
  // of the first version.
  QTest::keyClicks(item->editField(), "  second @ana  ");
  QTest::mouseClick(item->saveButton(), Qt::LeftButton);

  const Comment edited = task().comments()[1];
  EXPECT_EQ(edited.id(), second.id());
  EXPECT_EQ(edited.text(), "second @ana");
  EXPECT_THAT(edited.mentions(), ElementsAre("u-ana"));
  EXPECT_EQ(edited.createdAt(), second.createdAt());
  EXPECT_EQ(edited.authorId(), second.authorId());
  // The update must reuse the widget, and the steps below still work through this same pointer.
  EXPECT_EQ(section->item(second.id()), item);  // the same item, no longer editing
  EXPECT_FALSE(item->isEditing());

  // A blank edit and a cancelled one store nothing.
  item->startEditing();
  item->editField()->setPlainText("   ");
  item->saveEdit();
  item->startEditing();
  item->editField()->setPlainText("changed");
  QTest::mouseClick(item->cancelButton(), Qt::LeftButton);
  EXPECT_EQ(task().comments()[1].text(), "second @ana");

  QTest::mouseMove(&window, QPoint(1, 1));
  QTest::mouseMove(item, QPoint(10, 5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return item->deleteButton()->isVisible(); }));
  QTest::mouseClick(item->deleteButton(), Qt::LeftButton);
  ASSERT_EQ(task().comments().size(), 2u);
  EXPECT_EQ(task().comments()[0].text(), "first");
  EXPECT_EQ(task().comments()[1].text(), "third");
  // The item was removed with its comment, so the old pointer must not be used from here on.
  EXPECT_EQ(section->item(second.id()), nullptr);
}

TEST_F(CommentsSectionTest, ScrollsToTheNewCommentAfterTheFrame) {
  std::vector<Comment> comments;
  for (int i = 0; i < 20; ++i) {
    comments.emplace_back(Comment::Fields{.id = "c" + std::to_string(i), .text = "comment " + std::to_string(i),
                                          .createdAt = day(3, 1)});
  }
  store(task().copyWith({.comments = comments}));
  CommentsSection* section = showSection();
  QScrollBar* bar = section->list()->verticalScrollBar();
  // The bar has no range until the list is laid out, so its position means nothing before this
  // wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }));
  EXPECT_EQ(bar->value(), 0);
  type(section, "the newest");
  pressReturn(section);
  // Being above zero is required too, since a bar that cannot scroll also stands at its maximum.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0 && bar->value() == bar->maximum(); }));
}

class ViewerCommentsTest : public CommentsSectionTest {
 protected:
  // Set in the constructor because googletest runs it before SetUp(), where the fixture writes the
  // role into the team space.
  ViewerCommentsTest() { robinRole_ = "viewer"; }
};

TEST_F(ViewerCommentsTest, AViewersCommentIsNotStoredButTheFieldIsCleared) {
  selectTeam();
  CommentsSection* section = showSection();
  type(section, "hello");
  pressReturn(section);
  // The role keeps the comment out of the store, yet the field is emptied as after a normal send,
  // so an empty field does not prove that a comment was stored.
  EXPECT_THAT(task().comments(), IsEmpty());
  EXPECT_EQ(section->field()->toPlainText(), "");
}

}  // namespace
}  // namespace velmora
