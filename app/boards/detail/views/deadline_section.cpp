/*
 * Shows the deadline of a task in a box that opens the day picker, below a header that can remove
 * the date. refresh derives the text, the colours and the overdue flag from task_ and the detail
 * clock. A pick or a remove changes the task list and not the labels, so the new date appears when
 * setTask is called with the changed task.
 */
#include "app/boards/detail/views/deadline_section.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/boards/detail/detail_clock.h"
#include "app/boards/detail/detail_dates.h"
#include "app/boards/detail/views/deadline_picker.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/boards/detail/views/detail_section_header.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

namespace {

// The box around the date, as wide as its content; red bordered while overdue.
class DeadlineBox : public QWidget {
 public:
  // The flag is held by reference: the box reads the section's current overdue_ at each paint and
  // keeps no copy. It must therefore not outlive the section's member.
  DeadlineBox(const bool& overdue, std::function<void()> onClick) : overdue_(overdue), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePreset& preset = paletteOf(this).preset;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(overdue_ ? kAlertRed : preset.border, 1));
    painter.setBrush(preset.raised);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Letting go of the button outside the box does not count as a click, so a press can be taken
    // back by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
  }

 private:
  const bool& overdue_;
  std::function<void()> onClick_;
};

}  // namespace

DeadlineSection::DeadlineSection(StateContainer& container, Task task, QWidget* parent)
    : QWidget(parent), container_(container), task_(std::move(task)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  header_ = new DetailSectionHeader(icons::calendar, "// date", [this] {
    container_.notifier(tasksProvider).updateTask(task_.copyWith({.clearDeadline = true}));
  });
  column->addWidget(header_);
  // The lambda reads task_ and box_ when it is clicked. By then box_ has been assigned, and task_
  // is the one set last.
  box_ = new DeadlineBox(overdue_, [this] { pickTaskDeadline(container_, task_, box_); });
  auto* row = new QHBoxLayout(box_);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(8);
  date_ = new SlotLabel(QString(), bodyFont(13), slotColor(&ThemePreset::text));
  overdueText_ = new SlotLabel("overdue", bodyFont(11), fixedColor(kAlertRed));
  row->addWidget(date_);
  row->addWidget(overdueText_);
  column->addWidget(box_, 0, Qt::AlignLeft);
  refresh();
}

void DeadlineSection::setTask(Task task) {
  task_ = std::move(task);
  refresh();
}

QString DeadlineSection::dateText() const { return date_->text(); }

// Asks for the label's own hidden state, which is also right while the window is not on screen
// yet.
bool DeadlineSection::showsOverdueText() const { return !overdueText_->isHidden(); }

void DeadlineSection::refresh() {
  overdue_ = isOverdue(task_, detailNow(container_));
  date_->setText(task_.deadline() ? deadlineText(*task_.deadline()) : QString());
  date_->setColorRole(overdue_ ? fixedColor(kAlertRed) : slotColor(&ThemePreset::text));
  overdueText_->setVisible(overdue_);
  // The box gets no signal when overdue_ changes, so it has to be asked to repaint its border.
  box_->update();
}

}  // namespace velmora
