/*
 * Runs whole drags through real widgets with simulated mouse events. Source starts a WindowDrag
 * once the pointer has moved far enough, the drag looks up the target under the pointer, and
 * RecordingTarget logs what it is told. A released drag reports to the source's callback, true for
 * a drop and false for a cancel. The feedback widget is deleted later rather than at once, so the
 * tests send the deferred deletes before they check that it is gone.
 */
#include "app/ui/drag/window_drag.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

#include "app/ui/drag/drag_start.h"
#include "app/ui/drag/drop_target.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

// A drop target that writes down what it hears; it takes texts only.
class RecordingTarget : public QWidget, public DropTarget {
 public:
  RecordingTarget(QString name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {}

  // The dropped method reads the text with std::get, which throws for any other payload type, so
  // it relies on this refusal.
  bool acceptsDrag(const DragPayload& payload) const override { return std::holds_alternative<QString>(payload); }
  void dragEntered(const DragPayload&, const DragPosition& at) override { log(at, "enter"); }
  void dragMoved(const DragPayload&, const DragPosition& at) override { log(at, "move"); }
  void dragLeft(const DragPayload&) override { calls.push_back(name_ + " leave"); }
  void dropped(const DragPayload& payload, const DragPosition& at) override {
    log(at, "drop " + std::get<QString>(payload));
  }

  std::vector<QString> calls;
  QPoint lastLocal;

 private:
  // Keeps the position in the target's own coordinates. A leave carries no position, so lastLocal
  // then stays at the previous one.
  void log(const DragPosition& at, const QString& what) {
    calls.push_back(name_ + " " + what);
    lastLocal = at.local;
  }
  QString name_;
};

// A source that starts a drag of its payload as soon as it is pressed and moved.
class Source : public QWidget {
 public:
  Source(DragPayload payload, QWidget* parent) : QWidget(parent), payload_(std::move(payload)) {}
  // Gets one entry per callback, so matching a single element also proves that the drag ended only
  // once.
  std::vector<bool> endings;
  // A QPointer turns null when its widget is deleted, which is how the tests see the feedback go.
  QPointer<QWidget> feedback;

 protected:
  void mousePressEvent(QMouseEvent* event) override { start_.press(event->position().toPoint()); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!start_.movedFarEnough(event->position().toPoint())) return;
    // Reset comes before the start, so further moves of the same press do not begin a second drag.
    start_.reset();
    // Created without a parent; the drag puts it into the source's window and later disposes of
    // it.
    feedback = new QWidget;
    feedback->resize(40, 20);
    WindowDrag::start(this, payload_, feedback, QPoint(10, 5), event->globalPosition().toPoint(),
                      [this](bool dropped) { endings.push_back(dropped); });
  }

 private:
  DragPayload payload_;
  DragStart start_;
};

class WindowDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two targets split the lower half at x = 200. The source covers only the top left corner,
    // so the rest of the upper half has no target.
    window.resize(400, 200);
    left = new RecordingTarget("left", &window);
    left->setGeometry(0, 100, 200, 100);
    right = new RecordingTarget("right", &window);
    right->setGeometry(200, 100, 200, 100);
    inner = new QWidget(right);  // a plain child: the drag asks its parents
    inner->setGeometry(10, 10, 50, 50);
    source = new Source(QString("card"), &window);
    source->setGeometry(0, 0, 100, 50);
    window.show();
  }

  // Presses on the source and moves into the window's point, as a hand does.
  void pressAndMoveTo(QPoint windowPoint) {
    // The press and the first move go to the source, and those 10 px start the drag. The second
    // move then carries it to the wanted point.
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(source, QPoint(30, 20));
    QTest::mouseMove(&window, windowPoint);
  }

  QWidget window;
  // These children belong to the window, which deletes them with itself; a test may delete one
  // earlier.
  RecordingTarget* left;
  RecordingTarget* right;
  QWidget* inner;
  Source* source;
};

TEST_F(WindowDragTest, TargetsHearEnterMoveLeaveAndDropWhileTheFeedbackFollowsThePointer) {
  pressAndMoveTo(QPoint(50, 150));
  ASSERT_NE(WindowDrag::current(), nullptr);
  ASSERT_TRUE(source->feedback);
  EXPECT_EQ(source->feedback->parentWidget(), &window);
  // The pointer at (50, 150) minus the hot spot (10, 5) gives (40, 145).
  EXPECT_EQ(source->feedback->pos(), QPoint(40, 145));  // the hot spot stays under the pointer
  // Floating over the window, the feedback never hides what lies under the pointer.
  EXPECT_EQ(window.childAt(QPoint(50, 150)), left);

  QTest::mouseMove(&window, QPoint(60, 150));
  QTest::mouseMove(&window, QPoint(230, 130));  // over the inner child of `right`
  // Measured from the target's corner at (200, 100), so (230, 130) becomes (30, 30); relative to
  // the inner child it would be (20, 20).
  EXPECT_EQ(right->lastLocal, QPoint(30, 30));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(230, 130));

  // The move that crosses into the other target is a leave here and an enter there, with no extra
  // move logged.
  EXPECT_THAT(left->calls, ElementsAre("left enter", "left move", "left leave"));
  EXPECT_THAT(right->calls, ElementsAre("right enter", "right drop card"));
  EXPECT_THAT(source->endings, ElementsAre(true));
  EXPECT_EQ(WindowDrag::current(), nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  // The test does not return to an event loop, so the deferred delete has to be sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(source->feedback);
}

TEST_F(WindowDragTest, ReleasingOverNoTargetOrOverOneThatRefusesThePayloadCancels) {
  pressAndMoveTo(QPoint(300, 20));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(300, 20));
  EXPECT_THAT(source->endings, ElementsAre(false));

  // A column that takes no text: the drag passes it by.
  source->deleteLater();
  // The old source has to be really gone before a new one takes its place in the window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  source = new Source(BoardColumn(BoardColumn::Fields{"c", "todo", 0, 0, -1}), &window);
  source->setGeometry(0, 0, 100, 50);
  source->show();
  pressAndMoveTo(QPoint(50, 150));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(50, 150));
  // An empty log means that a refusing target does not even hear an enter.
  EXPECT_TRUE(left->calls.empty());
  EXPECT_THAT(source->endings, ElementsAre(false));
}

TEST_F(WindowDragTest, ASourceRemovedMidDragCancelsItAndTheTargetHearsTheLeave) {
  pressAndMoveTo(QPoint(50, 150));
  // Copied out first, because the source's own pointer dies with it.
  QPointer<QWidget> feedback = source->feedback;
  delete source;
  EXPECT_EQ(WindowDrag::current(), nullptr);
  // The log must still end with the leave after these events, which shows that the cancelled drag
  // no longer listens.
  QTest::mouseMove(&window, QPoint(60, 150));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(60, 150));
  EXPECT_THAT(left->calls, ElementsAre("left enter", "left leave"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(feedback);
}

}  // namespace
}  // namespace velmora
