/*
 * Shows one task in a dialog and keeps it in step with the stored data. The dialog keeps the
 * task's id rather than the task: edits are written to the task list, listeners on tasks, boards,
 * labels and palette call refresh(), and refresh() looks the task up and has rebuildMain() lay out
 * the main column again. Once the task is gone from the list, the dialog closes itself. While it
 * is open it also tells other members that this task is being edited and where the pointer is, and
 * gives that up when it finishes.
 */
#include "app/boards/detail/views/task_detail_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

#include "app/model/colours/label_color.h"
#include "app/boards/detail/checklist_rules.h"
#include "app/boards/detail/views/checklist_view.h"
#include "app/boards/detail/views/comments_section.h"
#include "app/boards/detail/views/deadline_picker.h"
#include "app/boards/detail/views/deadline_section.h"
#include "app/boards/detail/views/description_section.h"
#include "app/boards/detail/views/detail_icon_button.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/boards/detail/views/label_picker.h"
#include "app/boards/detail/views/priority_section.h"
#include "app/boards/detail/views/property_chip.h"
#include "app/boards/detail/views/task_label_chip.h"
#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/presence/presence_sender.h"
#include "app/ui/presence/views/peer_cursor_overlay.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/flow_row.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/ui/widgets/plain_text_input.h"
#include "app/ui/widgets/user_write.h"
#include "app/ui/widgets/toast.h"

namespace velmora {
namespace {

// Shared by the shadow, the painted box and the outline, whose corners have to coincide.
constexpr qreal kDetailBoxRadius = 16;

QFont detailTitleFont() { return themeFont(FontFace::heading, 700, 18); }

// A vertical gap of the main column.
void addDetailGap(QVBoxLayout* column, int height) { column->addSpacing(height); }

// Hands every event of the application to the task detail, which picks the pointer moves over
// itself; the dialog's own filters on single controls stay apart from it.
class TaskDetailPointerFilter : public QObject {
 public:
  TaskDetailPointerFilter(std::function<void(QObject*, QEvent*)> onEvent, QObject* parent)
      : QObject(parent), onEvent_(std::move(onEvent)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    onEvent_(watched, event);
    // The filter only watches. Returning true would swallow the event for the whole application.
    return false;
  }

 private:
  std::function<void(QObject*, QEvent*)> onEvent_;
};

}  // namespace

// The breadcrumb, the main column and the comments have to exist before the refresh() near the
// end, which fills all three.
TaskDetailDialog::TaskDetailDialog(StateContainer& container, std::string taskId, QWidget* parent)
    : QDialog(parent), container_(container), taskId_(std::move(taskId)) {
  setObjectName(QStringLiteral("taskDetailDialog"));
  // Leaves the corners outside the rounded box clear; paintEvent() draws the box itself.
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedWidth(kWidth);
  setMaximumHeight(kMaxHeight);
  resize(kWidth, kMaxHeight);
  PanelShadow::attach(*this, kDetailBoxRadius);

  auto* outer = new QVBoxLayout(this);
  // One pixel on each side keeps the children off the border that paintEvent() draws.
  outer->setContentsMargins(1, 1, 1, 1);
  outer->setSpacing(0);

  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("detailHeader"));
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(24, 12, 16, 12);
  breadcrumb_ = new SlotLabel(QString(), themeFont(FontFace::body, 400, 12), slotColor(&ThemePreset::textMuted));
  breadcrumb_->setMinimumWidth(0);
  // With its width ignored, a long column name cannot widen the header; the label takes what the
  // close button leaves over.
  breadcrumb_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  headerRow->addWidget(breadcrumb_, 1);
  auto* close = new DetailIconButton(icons::close, QStringLiteral("Close"));
  connect(close, &DetailIconButton::clicked, this, [this] { reject(); });
  headerRow->addWidget(close);
  outer->addWidget(header);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  mainScroll_ = new QScrollArea;
  mainScroll_->setFrameShape(QFrame::NoFrame);
  mainScroll_->setWidgetResizable(true);
  mainScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Neither the viewport nor its content fills its background, so the surface painted by the
  // dialog shows through.
  mainScroll_->viewport()->setAutoFillBackground(false);
  main_ = new QWidget;
  main_->setAutoFillBackground(false);
  column_ = new QVBoxLayout(main_);
  column_->setContentsMargins(24, 20, 24, 24);
  column_->setSpacing(0);
  mainScroll_->setWidget(main_);
  body->addWidget(mainScroll_, 1);
  outer->addLayout(body, 1);

  const std::optional<Task> task = currentTask();
  // The comments column is made here or not at all, so code that uses comments_ later tests it
  // first.
  if (task) {
    auto* commentsColumn = new QWidget;
    commentsColumn->setObjectName(QStringLiteral("commentsColumn"));
    commentsColumn->setFixedWidth(kCommentsWidth);
    auto* commentsLayout = new QVBoxLayout(commentsColumn);
    commentsLayout->setContentsMargins(16, 16, 16, 16);
    comments_ = new CommentsSection(container_, *task);
    commentsLayout->addWidget(comments_);
    body->addWidget(commentsColumn);
  }

  // Generic because the three lists below have different value types; the value is ignored and
  // refresh() reads what it needs from the container.
  const auto onChange = [this](const auto&) { refresh(); };
  subscriptions_.push_back(container_.listen(tasksProvider, onChange));
  subscriptions_.push_back(container_.listen(boardsProvider, onChange));
  subscriptions_.push_back(container_.listen(labelsProvider, onChange));
  subscriptions_.push_back(container_.listen(paletteProvider, [this](const ThemePalette&) {
    update();
    // Tells the next rebuild that a description kept from before still has the old colours.
    restyled_ = true;
    refresh();
  }));
  // QDialog emits finished for accepting and rejecting alike, so presence is released either way.
  connect(this, &QDialog::finished, this, [this] { releasePresence(); });
  // Members with this task open point in the dialog's own coordinates.
  peerCursors_ = new PeerCursorOverlay(container_, "task:" + taskId_, {}, 1.0, this);
  peerCursors_->setGeometry(rect());
  // Moves land on the widget under the pointer, so the dialog sees them through the application.
  pointerFilter_ = new TaskDetailPointerFilter([this](QObject* watched, QEvent* event) { reportPointer(watched, event); },
                                               this);
  qApp->installEventFilter(pointerFilter_);
  refresh();
  // takePresence() does nothing for a hidden dialog, and during construction it is still hidden.
  // This is the one attempt, so the dialog has to be shown before control returns to the event
  // loop.
  QTimer::singleShot(0, this, [this] { takePresence(); });
}

// The filter is a child object and would be destroyed only in the base class, after this class's
// own members are gone. Taking it off first keeps events sent during that teardown from reaching
// reportPointer().
TaskDetailDialog::~TaskDetailDialog() { qApp->removeEventFilter(pointerFilter_); }

// Returns a copy, so the caller's task stays intact when a store changes the list. Empty when no
// task has the id any more.
std::optional<Task> TaskDetailDialog::currentTask() const {
  const std::vector<Task>& tasks = container_.read(tasksProvider);
  const auto found = std::ranges::find_if(tasks, [this](const Task& task) { return task.id() == taskId_; });
  if (found == tasks.end()) return std::nullopt;
  return *found;
}

QString TaskDetailDialog::breadcrumb() const { return breadcrumb_->text(); }

bool TaskDetailDialog::showsPrioritySection() const {
  const std::vector<QString> sections = shownSections();
  return std::ranges::find(sections, QStringLiteral("priority")) != sections.end();
}

// Reads the names that rebuildMain() gave the sections, in layout order. Gaps and the final
// stretch have no widget and are skipped. isHidden() is asked rather than isVisible(), so the
// answer is also right before the dialog is on screen.
std::vector<QString> TaskDetailDialog::shownSections() const {
  std::vector<QString> names;
  if (main_->isHidden()) return names;
  for (int i = 0; i < column_->count(); ++i) {
    QWidget* child = column_->itemAt(i)->widget();
    if (child && !child->objectName().isEmpty() && !child->isHidden()) names.push_back(child->objectName());
  }
  return names;
}

// The result tells whether the write went through; commitTitle() needs it to decide whether the
// title field stays.
bool TaskDetailDialog::store(const Task& task) {
  return saveOrTell(this, "The card", [&] { container_.notifier(tasksProvider).updateTask(task); });
}

void TaskDetailDialog::refresh() {
  const std::optional<Task> task = currentTask();
  if (!task) {
    main_->hide();
    // Further changes can arrive before the timer fires; the flag makes sure there is one closing
    // and one toast.
    if (!closing_) {
      closing_ = true;
      // Gone (deleted here, by an undo, a sync or a team member): close after the frame.
      QTimer::singleShot(0, this, [this] {
        // The user may have closed the dialog in the meantime, and then nothing is left to say.
        if (!isVisible()) return;
        // Said where the user goes on working: the window under the dialog.
        QWidget* under = parentWidget() ? parentWidget()->window() : nullptr;
        // The window underneath is looked up before this call, in case closing destroys the
        // dialog.
        reject();
        if (under) showToast(under, QStringLiteral("This card was deleted"), 220, 2500);
      });
    }
    return;
  }
  // Stays "boards" when the board or the column is not found; a column named "doing" gives
  // "boards/doing".
  QString crumb = QStringLiteral("boards");
  for (const Board& board : container_.read(boardsProvider)) {
    if (board.id() != task->boardId()) continue;
    for (const BoardColumn& column : board.columns()) {
      if (column.id() == task->columnId()) {
        crumb = QStringLiteral("boards/") + QString::fromStdString(column.name());
        break;
      }
    }
    break;
  }
  breadcrumb_->setText(crumb);
  if (comments_) comments_->setTask(*task);
  rebuildMain(*task);
}

void TaskDetailDialog::rebuildMain(const Task& task) {
  // The column's widgets are laid out again in task order on every change, but a field the user
  // is typing in is never made again: the title field, the description being edited and every
  // checklist (its title field and add field) stay the same widgets, so their text, cursor,
  // selection and focus live through any change of this task or of its neighbours. Only the
  // parts without a field are made anew. Nothing kept is hidden or moved to another parent on
  // the way, which would take its focus.
  const int scrolled = mainScroll_->verticalScrollBar()->value();
  // Replacing widgets can take the focus from the title field. While this flag is set,
  // eventFilter() does not treat that as the user leaving the field and commits nothing.
  rebuilding_ = true;
  std::vector<QWidget*> leaving;
  // takeAt() hands over the layout item alone. Deleting it leaves the widget alive as a child of
  // main_, so the widget can be placed again below or cleaned up at the end.
  while (QLayoutItem* item = column_->takeAt(0)) {
    if (QWidget* widget = item->widget()) leaving.push_back(widget);
    delete item;
  }
  std::vector<QWidget*> keep;
  // The name given here is what shownSections() reports, and the entry in `keep` spares the widget
  // from the clean-up at the end. A widget carried over already belongs to main_ and skips
  // setParent(), which would hide it.
  const auto place = [this, &keep](QWidget* section, const char* name) {
    section->setObjectName(QString::fromLatin1(name));
    if (section->parentWidget() != main_) section->setParent(main_);
    column_->addWidget(section);
    section->show();
    keep.push_back(section);
  };

  if (editingTitle_) {
    if (!titleField_) {
      titleField_ = new QLineEdit(titleText_);
      keepTextFieldPlain(titleField_);
      titleField_->setPlaceholderText(QStringLiteral("Title"));
      titleField_->setFont(detailTitleFont());
      connect(titleField_, &QLineEdit::textEdited, this, [this](const QString& text) { titleText_ = text; });
      connect(titleField_, &QLineEdit::returnPressed, this, &TaskDetailDialog::commitTitle);
      titleField_->installEventFilter(this);
      // Focus is set on the next pass, when the field has been placed and shown. The field may be
      // gone by then, hence the guarded pointer.
      QTimer::singleShot(0, titleField_, [field = QPointer<QLineEdit>(titleField_)] {
        if (field) field->setFocus(Qt::OtherFocusReason);
      });
    }
    // Applied on each rebuild, not only on creation, so a field that is kept follows a change of
    // palette.
    titleField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; padding: 0; }")
                                   .arg(paletteOf(this).preset.text.name()));
    place(titleField_, "title");
    // The old label lives on until its deferred deletion; with the pointer cleared, eventFilter()
    // no longer reacts to it.
    titleLabel_ = nullptr;
  } else {
    // Cleared for the same reason as the label: a late focus-out of the outgoing field must not
    // commit a title.
    titleField_ = nullptr;
    const bool done = task.completedAt().has_value();
    titleLabel_ = new QLabel(QString::fromStdString(task.title()));
    // Without this the label would guess the format, and a title containing tags could be drawn as
    // markup.
    titleLabel_->setTextFormat(Qt::PlainText);
    QFont font = detailTitleFont();
    font.setStrikeOut(done);
    titleLabel_->setFont(font);
    titleLabel_->setWordWrap(true);
    titleLabel_->setCursor(Qt::PointingHandCursor);
    const ThemePreset& preset = paletteOf(this).preset;
    titleLabel_->setStyleSheet(QStringLiteral("color: %1;").arg((done ? preset.textMuted : preset.text).name()));
    titleLabel_->installEventFilter(this);
    place(titleLabel_, "title");
  }

  addDetailGap(column_, 16);
  auto* properties = new FlowRow(8);
  const bool done = task.completedAt().has_value();
  completionChip_ = new PropertyChip(done ? icons::done : icons::notDone,
                                     done ? QStringLiteral("completed") : QStringLiteral("complete"), done);
  // The closure holds the task as of this rebuild. The chips are made anew each time, so the copy
  // is renewed with them.
  connect(completionChip_, &PropertyChip::clicked, this, [this, task] {
    // Only the completion changes: the card stays in its column and no daily count is added.
    if (task.completedAt()) {
      store(task.copyWith({.clearCompletedAt = true}));
    } else {
      store(task.copyWith({.completedAt = DateTime::now()}));
    }
  });
  addChip_ = new PropertyChip(icons::plus, QStringLiteral("add"), false);
  connect(addChip_, &PropertyChip::clicked, this, [this] { showTaskAddMenu(); });
  labelsChip_ = new PropertyChip(icons::label, QStringLiteral("labels"), false);
  connect(labelsChip_, &PropertyChip::clicked, this, [this] { openLabelPicker(); });
  dateChip_ = new PropertyChip(icons::calendar, QStringLiteral("date"), false);
  connect(dateChip_, &PropertyChip::clicked, this, [this, task] { pickTaskDeadline(container_, task, dateChip_); });
  properties->addItem(completionChip_);
  properties->addItem(addChip_);
  properties->addItem(labelsChip_);
  properties->addItem(dateChip_);
  place(properties, "properties");

  if (!task.tags().empty()) {
    addDetailGap(column_, 20);
    auto* labelRow = new FlowRow(8);
    const std::vector<Label>& labels = container_.read(labelsProvider);
    for (const std::string& id : task.tags()) {
      const auto label = std::ranges::find_if(labels, [&id](const Label& each) { return each.id() == id; });
      if (label == labels.end()) continue;  // a label deleted meanwhile
      auto* chip = new TaskLabelChip(QString::fromStdString(label->name()), labelColor(paletteOf(this), *label));
      connect(chip, &TaskLabelChip::removeClicked, this, [this, task, id] {
        std::vector<std::string> kept;
        for (const std::string& tag : task.tags()) {
          // Copies the ids except the removed one, so ids whose label was deleted and which have
          // no chip are kept too.
          if (tag != id) kept.push_back(tag);
        }
        store(task.copyWith({.tags = std::move(kept)}));
      });
      labelRow->addItem(chip);
    }
    place(labelRow, "labels");
  }

  if (task.deadline()) {
    addDetailGap(column_, 24);
    place(new DeadlineSection(container_, task), "deadline");
  }
  // "medium" counts as nothing chosen. A task on "high" shows the section and sets the flag, so a
  // later change to "medium" does not make the section vanish under the pointer.
  if (showPriority_ || task.priority() != "medium") {
    // Once chosen from the add menu it stays until the dialog closes, also back on "medium".
    showPriority_ = true;
    addDetailGap(column_, 24);
    place(new PrioritySection(container_, task), "priority");
  }
  addDetailGap(column_, 24);
  // Kept while it is edited (the field keeps what is typed; save starts from this task), and
  // while it shows the same text in the same colours, so a change elsewhere lays out no text.
  const bool keepDescription =
      description_ && (editingDescription_ ? description_->field() != nullptr
                                           : !description_->field() && !restyled_ &&
                                                 description_->task().description() == task.description());
  // Cleared only after the test above has read it, so one palette change remakes an idle
  // description once.
  restyled_ = false;
  // During editing a section without a field is replaced, and after editing one that still has a
  // field is replaced, so both switches of the mode lead to a new section.
  if (keepDescription) {
    description_->setTask(task);
  } else {
    // The editing flag and the typed text belong to the dialog and are lent to the section, so
    // they outlast any single section widget.
    DescriptionEditing editing{
        .isEditing = [this] { return editingDescription_; },
        .setEditing =
            [this](bool on) {
              editingDescription_ = on;
              // Put off to the next pass because refresh() may replace the very section that is
              // calling.
              QTimer::singleShot(0, this, [this] { refresh(); });
            },
        .text = &descriptionText_};
    description_ = new DescriptionSection(container_, task, editing);
  }
  place(description_, "description");

  // Collects the views of the checklists the task still has. A view whose checklist was removed is
  // not entered, so it drops out of checklistViews_ and, not being in `keep`, is deleted below.
  std::map<std::string, ChecklistView*> checklists;
  for (const Checklist& checklist : task.checklists()) {
    addDetailGap(column_, 24);
    const std::string id = checklist.id();
    ChecklistView* view = nullptr;
    if (const auto kept = checklistViews_.find(id); kept != checklistViews_.end()) {
      view = kept->second;
      // A known checklist keeps its widget and only receives the new data.
      view->setChecklist(checklist);
    } else {
      // Both act on the task as it is when they run: a change that came in meanwhile stays.
      view = new ChecklistView(
          checklist,
          [this](const Checklist& changed) {
            if (const std::optional<Task> now = currentTask()) {
              saveOrTell(this, "The checklist", [&] { replaceChecklist(container_, *now, changed); });
            }
          },
          [this, id] {
            if (const std::optional<Task> now = currentTask()) {
              saveOrTell(this, "The checklist", [&] { removeChecklist(container_, *now, id); });
            }
          });
    }
    checklists[id] = view;
    place(view, "checklist");
  }
  checklistViews_ = std::move(checklists);
  column_->addStretch(1);

  // Hidden at once so that outgoing widgets do not show beside the new ones, but deleted later: a
  // click on one of them may have led to this rebuild, and its handler has yet to return.
  for (QWidget* widget : leaving) {
    if (std::ranges::find(keep, widget) != keep.end()) continue;
    widget->hide();
    widget->deleteLater();
  }
  rebuilding_ = false;
  if (scrolled > 0) {
    // The column was empty for a moment, which shrank the range; it settles on the next pass.
    column_->activate();
    main_->adjustSize();
    // setValue() clamps to the range of the moment. If the content is still too short, the
    // position falls back, which is why the same value is set again on later passes.
    mainScroll_->verticalScrollBar()->setValue(scrolled);
    // Rows that a section adds show on the next pass, and the range grows with them after that.
    QTimer::singleShot(0, mainScroll_, [scroll = QPointer<QScrollArea>(mainScroll_), scrolled] {
      if (!scroll) return;
      scroll->verticalScrollBar()->setValue(scrolled);
      QTimer::singleShot(0, scroll, [scroll, scrolled] {
        if (scroll) scroll->verticalScrollBar()->setValue(scrolled);
      });
    });
  }
}

void TaskDetailDialog::startTitleEditing() {
  const std::optional<Task> task = currentTask();
  if (!task) return;
  // Filled before refresh(), because rebuildMain() creates the field from this text.
  titleText_ = QString::fromStdString(task->title());
  editingTitle_ = true;
  refresh();
}

void TaskDetailDialog::commitTitle() {
  // Return and the loss of focus both end up here. Whichever comes first clears the flag, and the
  // second call finds nothing to do.
  if (!editingTitle_) return;
  // Cleared before the store, so that the rebuild it causes shows the label instead of the field.
  editingTitle_ = false;
  const std::optional<Task> task = currentTask();
  // Surrounding blanks are not part of a title: "  Plan  " is compared and stored as "Plan". If
  // that is already the title, nothing is written.
  const std::string typed = titleText_.trimmed().toStdString();
  // An empty title is dropped: the old one shows again.
  if (task && !typed.empty() && typed != task->title()) {
    // Stored, it rebuilds through the task list; refused by the disk, the field stays as typed.
    if (!store(task->copyWith({.title = typed}))) editingTitle_ = true;
  } else {
    // Nothing was stored, so no listener rebuilds the column. The refresh waits because this may
    // run inside the field's own focus event, and it replaces the field.
    QTimer::singleShot(0, this, [this] { refresh(); });
  }
}

bool TaskDetailDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == titleLabel_ && event->type() == QEvent::MouseButtonRelease) {
    startTitleEditing();
    // The label has been swapped for the field by now, so the event goes no further.
    return true;
  }
  if (watched == titleField_ && event->type() == QEvent::FocusOut && !rebuilding_) commitTitle();
  return QDialog::eventFilter(watched, event);
}

LabelPicker* TaskDetailDialog::openLabelPicker() {
  const std::optional<Task> task = currentTask();
  if (!task) return nullptr;
  // Every change the popover reports replaces the tags of the task as it is now: edits made
  // meanwhile (here, by sync, by another member) stay.
  const QPointer<TaskDetailDialog> self(this);
  return showLabelPicker(this, container_, task->tags(), task->boardId(), [self](std::vector<std::string> ids) {
    // The guarded pointer turns null when the dialog is destroyed, so a late report from the
    // picker is ignored.
    if (!self) return;
    if (const std::optional<Task> now = self->currentTask()) self->store(now->copyWith({.tags = std::move(ids)}));
  });
}

QMenu* TaskDetailDialog::showTaskAddMenu() {
  const std::optional<Task> task = currentTask();
  // The menu opens below the "add" chip and needs it on screen.
  if (!task || !addChip_ || !addChip_->isVisible()) return nullptr;
  const ThemePreset& preset = paletteOf(this).preset;
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setFont(themeFont(FontFace::body, 400, 12));
  menu->setStyleSheet(QStringLiteral("QMenu { background: %1; border: 1px solid %2; padding: 4px; }"
                                     "QMenu::item { color: %3; padding: 6px 16px 6px 8px; }"
                                     "QMenu::item:disabled { color: %4; }"
                                     "QMenu::item:selected { background: %5; }"
                                     // A 1 px line in the middle of a 16 px band: an empty band reads as an entry.
                                     "QMenu::separator { height: 1px; background: %2; margin: 7px 0px; }")
                          .arg(preset.surface.name(), preset.border.name(), preset.text.name(), preset.textMuted.name(),
                               preset.raisedStrong.name()));
  QAction* checklist = menu->addAction(makeIcon(icons::checklist, preset.textSecondary, 15), QStringLiteral("Checklist"));
  QAction* priority = menu->addAction(makeIcon(icons::priority, preset.textSecondary, 15), QStringLiteral("Priority"));
  // Available only while the section is not on show: a priority other than "medium" already
  // displays it, and so does the flag.
  priority->setEnabled(!showPriority_ && task->priority() == "medium");
  menu->addSeparator();
  QAction* members = menu->addAction(makeIcon(icons::members, preset.textMuted, 15), QStringLiteral("Members   with team"));
  // Listed for information only; it cannot be chosen.
  members->setEnabled(false);
  const QPointer<TaskDetailDialog> self(this);
  connect(checklist, &QAction::triggered, this, [self] {
    if (!self) return;
    if (const std::optional<Task> current = self->currentTask()) addChecklist(self->container_, *current);
  });
  connect(priority, &QAction::triggered, this, [self] {
    if (!self) return;
    // Nothing is stored. The section appears with the task's present priority selected, and the
    // task changes when a segment is clicked.
    self->showPriority_ = true;
    self->refresh();
  });
  menu->popup(addChip_->mapToGlobal(QPoint(0, addChip_->height() + 4)));
  // popup() returns at once, so the menu is still open here. It deletes itself on closing, and the
  // caller must not hold on to the pointer beyond that.
  return menu;
}

void TaskDetailDialog::takePresence() {
  if (!isVisible() || presenceTaken_) return;
  presenceTaken_ = true;
  // Remembered so that releasePresence() can put the member back on the board they came from, even
  // if another one is selected by then.
  boardAtOpen_ = container_.read(selectedBoardIdProvider);
  const std::string document = "task:" + taskId_;
  container_.notifier(openItemProvider).set(OpenItem{"boards", document});
  presenceSender(container_).setPresence("boards", document, {taskId_}, PeerActivity::editing);
}

void TaskDetailDialog::releasePresence() {
  // Does nothing if presence was never taken, as with a dialog that was not shown in time, or has
  // already been given back.
  if (!presenceTaken_) return;
  presenceTaken_ = false;
  container_.notifier(openItemProvider).set(std::nullopt);
  presenceSender(container_).setPresence("boards", boardAtOpen_);
}

void TaskDetailDialog::reportPointer(QObject* watched, QEvent* event) {
  // This runs for each event the application delivers, so the cheap test on the type comes first.
  if (event->type() != QEvent::MouseMove && event->type() != QEvent::Leave) return;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Takes the dialog and the widgets inside it. isAncestorOf() does not reach into other windows,
  // so moves over an open menu are not reported.
  if (!widget || (widget != this && !isAncestorOf(widget))) return;
  // Members on the same task see the pointer in the dialog's own coordinates.
  if (event->type() == QEvent::MouseMove) {
    // The event's local position belongs to whichever widget got it; going through the global one
    // gives the same coordinates for all of them.
    const QPointF position = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition());
    pointerInside_ = true;
    presenceSender(container_).sendCursor(PresencePoint{position.x(), position.y()}, std::nullopt);
  } else if (widget == this && pointerInside_) {
    // Leaving a child for its neighbour is not leaving the dialog, so only the dialog's own event
    // counts. The flag keeps the empty cursor from being sent twice.
    pointerInside_ = false;
    presenceSender(container_).sendCursor(std::nullopt, std::nullopt);
  }
}

void TaskDetailDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (peerCursors_) peerCursors_->setGeometry(rect());
}

void TaskDetailDialog::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half a pixel so that the 1 px pen falls on whole pixels instead of blurring across
  // two.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.surface);
  painter.drawRoundedRect(box, kDetailBoxRadius, kDetailBoxRadius);
  // The header's bottom rule and the comments column's left rule.
  const int headerBottom = breadcrumb_->parentWidget()->geometry().bottom();
  // The half pixel centres the line on the header's last row: a bottom of 44 gives 44.5, which
  // covers row 44.
  painter.drawLine(QPointF(1, headerBottom + 0.5), QPointF(width() - 1, headerBottom + 0.5));
  if (comments_) {
    // The comments column is a direct child of the dialog, so its geometry can be used here as it
    // is. The line lies in the pixel just left of it.
    const qreal x = comments_->parentWidget()->geometry().left() - 0.5;
    painter.drawLine(QPointF(x, headerBottom + 1), QPointF(x, height() - 1));
  }
  // Drawn last so that the outline lies over the box and its border.
  paintOutlineDecoration(painter, QRectF(rect()), outlineDecoration(palette, kDetailBoxRadius));
}

}  // namespace velmora
