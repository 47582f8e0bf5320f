#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/task.h"
#include "app/theme/theme_palette.h"
#include "app/ui/widgets/animated_value.h"

namespace velmora {

class CompletionCheck;

// How a card face is drawn apart from its task.
struct TaskCardFaceLook {
  bool hovered = false;
  bool lifted = false;  // drag feedback and team members' drag ghosts
  bool completed = false;
  std::optional<QColor> borderColor{};  // replaces the default border, also while hovered
  friend bool operator==(const TaskCardFaceLook&, const TaskCardFaceLook&) = default;
};

// The look of one task card: label bars, title row with the completion check, description and
// the meta row of priority, deadline, comment count and checklist progress. It changes no task;
// a click on its check goes to onToggleComplete. Every change of look after the first build
// animates from what is on screen.
class TaskCardFace : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPadding = 12;
  static constexpr int kRadius = 8;
  static constexpr int kBottomMargin = 8;

  TaskCardFace(StateContainer& container, Task task, ThemePalette palette, TaskCardFaceLook look,
               std::function<void()> onToggleComplete = {}, QWidget* parent = nullptr);
  ~TaskCardFace() override;

  void setTask(Task task);
  void setPalette(ThemePalette palette);
  void setLook(TaskCardFaceLook look);

  const Task& task() const { return task_; }
  const TaskCardFaceLook& look() const { return look_; }
  CompletionCheck* completionCheck() const { return check_; }

  // The card's box inside the widget: a lifted face keeps room around it for its shadows, and
  // every face keeps its bottom margin below it.
  QRect boxRect() const;
  // The room kept around the box for the shadows of a lifted face.
  QMargins shadowRoom() const;
  // The face's width for a card box of `boxWidth`.
  int widthForBox(int boxWidth) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Layout;
  Layout layoutFor(int width) const;
  void followLook(bool animate);
  void placeCheck();
  void geometryChanging();
  void paintFadedPart(QPainter& painter, const Layout& layout) const;
  void paintMetaRow(QPainter& painter, const QRectF& row) const;

  StateContainer* container_;
  Task task_;
  ThemePalette palette_;
  TaskCardFaceLook look_;
  std::function<void()> onToggleComplete_;
  CompletionCheck* check_;
  Subscription labels_;
  AnimatedValue<QColor> border_;
  AnimatedValue<qreal> margin_;
  AnimatedValue<qreal> lift_;
  AnimatedValue<qreal> checkShown_;
  AnimatedValue<QColor> titleColor_;
  AnimatedValue<qreal> fade_;
};

// Greys `image` in proportion to `amount` (0: unchanged, 1: grey), keeping its alpha, by the
// luminance weights 0.2126, 0.7152 and 0.0722.
void desaturateImage(QImage& image, qreal amount);

}  // namespace velmora
