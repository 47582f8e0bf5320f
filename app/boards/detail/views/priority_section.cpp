/*
 * Lets the user choose one of three priority values for a task. A click stores a changed copy
 * through the task list notifier and leaves the section's own task alone, so the selection moves
 * when setTask() brings the new task or the section is built again. The segments read the
 * section's task by reference, which is why setTask() only has to assign it and repaint them.
 */
#include "app/boards/detail/views/priority_section.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/boards/detail/views/detail_look.h"
#include "app/boards/detail/views/detail_section_header.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

namespace {

// The order is that of the segments from left to right, and so the index that segment() takes.
const char* const kValues[] = {"low", "medium", "high"};

class PrioritySegment : public QWidget {
 public:
  PrioritySegment(std::string value, const Task& task, std::function<void()> onClick)
      : value_(std::move(value)), task_(task), onClick_(std::move(onClick)) {
    setFont(bodyFont(12));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(value_));
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  bool isSelected() const { return task_.priority() == value_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePreset& preset = paletteOf(this).preset;
    QColor fill = preset.raised;
    QColor line = preset.border;
    QColor text = preset.textMuted;
    if (isSelected()) {
      // The dereference relies on each entry of kValues having a colour in priorityValueColor(); a
      // new value has to be added in both places.
      line = text = *priorityValueColor(value_);
      fill = line;
      fill.setAlphaF(0.2f);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(line, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(text);
    painter.drawText(rect(), Qt::AlignCenter, QString::fromStdString(value_));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
  }

 private:
  std::string value_;
  // Refers to the section's own member, so a segment must not be used without its section.
  const Task& task_;
  std::function<void()> onClick_;
};

}  // namespace

std::optional<QColor> priorityValueColor(const std::string& priority) {
  if (priority == "low") return kDoneGreen;
  if (priority == "medium") return kMediumAmber;
  if (priority == "high") return kAlertRed;
  return std::nullopt;
}

PrioritySection::PrioritySection(StateContainer& container, Task task, QWidget* parent)
    : QWidget(parent), container_(container), task_(std::move(task)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new DetailSectionHeader(icons::priority, "// priority", nullptr));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  for (const char* value : kValues) {
    // The captured pointer leads to a string literal in kValues, which lives as long as the
    // program.
    auto* segment = new PrioritySegment(value, task_, [this, value] {
      container_.notifier(tasksProvider).updateTask(task_.copyWith({.priority = std::string(value)}));
    });
    segments_.push_back(segment);
    row->addWidget(segment, 1);
  }
  column->addLayout(row);
}

void PrioritySection::setTask(Task task) {
  task_ = std::move(task);
  for (QWidget* segment : segments_) segment->update();
}

std::optional<std::string> PrioritySection::selectedValue() const {
  for (QWidget* segment : segments_) {
    // The cast holds because the constructor puts nothing but PrioritySegment into the list. The
    // accessible name is the value itself. With a priority outside the three values no segment
    // matches and the result is empty.
    if (static_cast<PrioritySegment*>(segment)->isSelected()) return segment->accessibleName().toStdString();
  }
  return std::nullopt;
}

}  // namespace velmora
