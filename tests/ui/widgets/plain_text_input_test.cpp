/*
 * Checks that text fields accept only the plain form of pasted or dropped data, cleaned and cut to
 * the space left. One test calls insertablePlainText directly with a table. The others put four
 * kinds of field on screen in turn and send them key presses and drag events. Each field is
 * described by functions that build it, read its text and name the widget that gets drops, so one
 * test body serves all four. A pass runs show, the input, the checks and then reset.
 */
#include "app/ui/widgets/plain_text_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace velmora {
namespace {

// A null string leaves its format out altogether, which an empty one would not. The caller takes
// ownership of the result.
QMimeData* mime(const QString& plain, const QString& html) {
  auto* data = new QMimeData;
  if (!plain.isNull()) data->setText(plain);
  if (!html.isNull()) data->setHtml(html);
  return data;
}

TEST(PlainTextInputTest, TakesThePlainTextOnlyCleanedAndCut) {
  struct Case {
    const char* name;
    QString plain;
    QString html;
    qsizetype room;
    TextShape shape;
    QString expected;
  };
  const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
  // Room is counted in UTF-16 units. "ab" plus the face takes 4: with room for 3 the cut would
  // leave half a pair, so the face goes entirely. On one line, "\r\n" counts as a single break and
  // becomes one space, as a tab does, and breaks at the end vanish, giving "a b c".
  const std::vector<Case> cases = {
      {"rich form ignored", "plain words", "<b>rich</b><img src=x>", 100, TextShape::lines, "plain words"},
      {"rich form alone gives nothing", QString(), "<div>rich</div>", 100, TextShape::lines, ""},
      {"line breaks kept in several lines", "a\r\nb\rc\nd", QString(), 100, TextShape::lines, "a\nb\nc\nd"},
      {"line breaks folded on one line", "a\r\nb\tc\n\n", QString(), 100, TextShape::oneLine, "a b c"},
      {"controls and object marks dropped", QString("a") + QChar(0x1B) + QChar(0xFFFC) + QChar(0) + "b", QString(), 100,
       TextShape::lines, "ab"},
      {"cut to the room", "abcdef", QString(), 4, TextShape::lines, "abcd"},
      {"no room", "abc", QString(), 0, TextShape::lines, ""},
      {"pair not split at the cut", "ab" + face, QString(), 3, TextShape::lines, "ab"},
      {"pair kept whole", "ab" + face, QString(), 4, TextShape::lines, "ab" + face},
      {"lone half dropped", QString("a") + QChar(0xD800) + "b", QString(), 10, TextShape::lines, "ab"},
  };
  for (const Case& each : cases) {
    const std::unique_ptr<QMimeData> data(mime(each.plain, each.html));
    EXPECT_EQ(insertablePlainText(data.get(), each.room, each.shape), each.expected) << each.name;
  }
  // Missing data is treated as nothing to insert.
  EXPECT_EQ(insertablePlainText(nullptr, 10, TextShape::lines), "");
}

// A field of each kind the program makes, shown, focused and holding "[]" with the cursor
// between the brackets.
struct FieldUnderTest {
  const char* name;
  std::function<QWidget*(QWidget*)> make;   // the widget to show; focus goes to it
  std::function<QString()> text;
  std::function<QWidget*()> pointerTarget;  // gets drops
  qsizetype cap;
};

class PlainTextFieldsTest : public ::testing::Test {
 protected:
  // Nothing is built yet: each make function runs when show calls it and puts its widget in a
  // member that the other functions read. They may therefore be called only between show and
  // reset, while the fixture lives.
  std::vector<FieldUnderTest> fields() {
    std::vector<FieldUnderTest> all;
    all.push_back({"one-line field",
                   [this](QWidget* parent) {
                     line_ = new QLineEdit(parent);
                     keepTextFieldPlain(line_);
                     line_->setText("[]");
                     // Position 1 is between the brackets, so the tests can tell that text went in
                     // at the cursor.
                     line_->setCursorPosition(1);
                     return line_;
                   },
                   [this] { return line_->text(); }, [this] { return static_cast<QWidget*>(line_); },
                   kOneLineTextCap});
    all.push_back({"plain text field",
                   [this](QWidget* parent) {
                     plain_ = new QPlainTextEdit(parent);
                     keepTextFieldPlain(plain_);
                     plain_->setPlainText("[]");
                     QTextCursor cursor = plain_->textCursor();
                     cursor.setPosition(1);
                     plain_->setTextCursor(cursor);
                     return plain_;
                   },
                   [this] { return plain_->toPlainText(); }, [this] { return plain_->viewport(); }, kLinesTextCap});
    all.push_back({"rich text field",
                   [this](QWidget* parent) {
                     rich_ = new QTextEdit(parent);
                     keepTextFieldPlain(rich_);
                     rich_->setPlainText("[]");
                     QTextCursor cursor = rich_->textCursor();
                     cursor.setPosition(1);
                     rich_->setTextCursor(cursor);
                     return rich_;
                   },
                   [this] { return rich_->toPlainText(); }, [this] { return rich_->viewport(); }, kLinesTextCap});
    all.push_back({"scene text item",
                   [this](QWidget* parent) {
                     scene_ = std::make_unique<QGraphicsScene>();
                     // The scene item isn't a widget, so it gets its protection from its own
                     // sceneEvent override instead of keepTextFieldPlain.
                     item_ = new GuardedItem;
                     item_->setTextInteractionFlags(Qt::TextEditorInteraction);
                     item_->setPlainText("[]");
                     QTextCursor cursor = item_->textCursor();
                     cursor.setPosition(1);
                     item_->setTextCursor(cursor);
                     scene_->addItem(item_);
                     view_ = new QGraphicsView(scene_.get(), parent);
                     item_->setFocus();
                     return view_;
                   },
                   [this] { return item_->toPlainText(); }, [this] { return view_->viewport(); }, kLinesTextCap});
    return all;
  }

  void show(const FieldUnderTest& field) {
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 200);
    QWidget* widget = field.make(window_.get());
    widget->setGeometry(0, 0, 400, 200);
    window_->show();
    // The paste test sends its keys to QApplication::focusWidget, which needs an active window.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    widget->setFocus();
    // Focus on the view isn't enough: the scene passes key events on to its own focus item.
    if (item_) item_->setFocus();
  }

  void TearDown() override { reset(); }
  // The window goes first and takes the view with it, before the scene that the view shows; the
  // scene then deletes its item. item_ must be null again because show and the drop test use it to
  // tell whether the current field is the scene item. TearDown repeats this for a test that
  // stopped early.
  void reset() {
    window_.reset();
    scene_.reset();
    line_ = nullptr;
    plain_ = nullptr;
    rich_ = nullptr;
    item_ = nullptr;
  }

  class GuardedItem : public QGraphicsTextItem {
   protected:
    bool sceneEvent(QEvent* event) override {
      // An event the handler takes stops here; the others get the usual treatment by the base
      // class.
      return handlePlainTextInput(*this, event, TextShape::lines) || QGraphicsTextItem::sceneEvent(event);
    }
  };

  std::unique_ptr<QWidget> window_;
  std::unique_ptr<QGraphicsScene> scene_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QTextEdit* rich_ = nullptr;
  GuardedItem* item_ = nullptr;
  QGraphicsView* view_ = nullptr;
};

// 100,000 nested blocks with images: laid out, this takes the UI thread for minutes and
// leaves object marks in the text.
QString hostileHtml() {
  QString html;
  // Enough for 100,000 opening tags of 5 characters, as many closing tags of 6 and the short
  // middle part, about 1.1 million in all.
  html.reserve(1'300'000);
  for (int i = 0; i < 100'000; ++i) html += "<div>";
  html += "<img src=a.png>rich<img src=b.png>";
  for (int i = 0; i < 100'000; ++i) html += "</div>";
  return html;
}

TEST_F(PlainTextFieldsTest, PasteTakesThePlainTextAndStopsAtTheCap) {
  const QString html = hostileHtml();
  for (const FieldUnderTest& field : fields()) {
    SCOPED_TRACE(field.name);
    show(field);
    // The clipboard takes ownership of the data, so each pass makes its own.
    QApplication::clipboard()->setMimeData(mime("plain", html));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.text(), "[plain]");

    QApplication::clipboard()->setText(QString(field.cap * 3, u'x'));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    // The field already holds the 7 characters of "[plain]", so only the cap less 7 of the new
    // ones fit. The cursor stands after "plain", which puts them before the closing bracket.
    EXPECT_EQ(field.text().size(), field.cap);
    EXPECT_TRUE(field.text().startsWith("[plainx"));
    reset();
  }
}

TEST_F(PlainTextFieldsTest, DropTakesThePlainTextAndRefusesRichFormsAlone) {
  for (const FieldUnderTest& field : fields()) {
    SCOPED_TRACE(field.name);
    show(field);
    QWidget* target = field.pointerTarget();
    // Over the text: the item stands in the middle of its view.
    const QPointF at = item_ ? QPointF(view_->mapFromScene(item_->sceneBoundingRect().center())) : QPointF(2, 2);
    // Sends the steps of a real drag in order, since a graphics scene settles on the item under
    // the pointer during the move and gives it the drop. The drop is sent even if the earlier
    // events were refused, so the drop handling itself is tested as well. The events only borrow
    // the data; owned frees it afterwards.
    const auto drop = [&](QMimeData* data) {
      const std::unique_ptr<QMimeData> owned(data);
      QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, owned.get(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &enter);
      QDragMoveEvent move(at.toPoint(), Qt::CopyAction, owned.get(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &move);
      QDropEvent dropped(at, Qt::CopyAction, owned.get(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &dropped);
    };
    drop(mime(QString(), "<b>rich</b><img src=x>"));
    EXPECT_EQ(field.text(), "[]");
    drop(mime("dropped", "<b>rich</b>"));
    // Only the presence of the text is checked, because where it lands depends on the drop point.
    EXPECT_TRUE(field.text().contains("dropped"));
    EXPECT_FALSE(field.text().contains("rich"));
    reset();
  }
}

}  // namespace
}  // namespace velmora
