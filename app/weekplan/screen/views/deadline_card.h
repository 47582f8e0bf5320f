#pragma once

#include <QColor>

#include "app/data/records/date_time.h"
#include "app/data/records/task.h"
#include "app/ui/widgets/animated_value.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

inline const QColor kDeadlineRed(0xEF, 0x44, 0x44);
inline const QColor kDeadlineAmber(0xF5, 0x9E, 0x0B);

// A board task due on the column's day: red, amber when due today, with "OVERDUE" once the day
// has passed. It has no click of its own: clicks reach the column's free space.
class DeadlineCard : public HoverAwareWidget {
  Q_OBJECT

 public:
  DeadlineCard(Task task, DateTime now, QWidget* parent = nullptr);

  void setTask(Task task, DateTime now);
  const Task& task() const { return task_; }
  QColor cardColor() const;
  bool showsOverdue() const;
  qreal scale() const { return scale_.value(); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void hoverChanged() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int titleWidth(int width) const;

  Task task_;
  DateTime now_;
  AnimatedValue<qreal> scale_;
};

}  // namespace velmora
