#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/task.h"

class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

class ChecklistView;
class CommentsSection;
class DescriptionSection;
class LabelPicker;
class PeerCursorOverlay;
class PropertyChip;

// The dialog in which one task is read and edited. It finds its task in the task list on every
// change of the tasks, the boards or the labels, so edits made elsewhere show at once, and it
// stores every change at once through the task list. It closes itself after the frame when its
// task is gone. It records no undo step: whoever opened it does, once it has closed.
class TaskDetailDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 900;
  static constexpr int kMaxHeight = 680;
  static constexpr int kCommentsWidth = 320;

  TaskDetailDialog(StateContainer& container, std::string taskId, QWidget* parent = nullptr);
  ~TaskDetailDialog() override;

  const std::string& taskId() const { return taskId_; }
  QString breadcrumb() const;
  QLabel* titleLabel() const { return titleLabel_; }
  QLineEdit* titleField() const { return titleField_; }
  PropertyChip* completionChip() const { return completionChip_; }
  PropertyChip* addChip() const { return addChip_; }
  PropertyChip* labelsChip() const { return labelsChip_; }
  PropertyChip* dateChip() const { return dateChip_; }
  PeerCursorOverlay* peerCursorOverlay() const { return peerCursors_; }
  bool showsPrioritySection() const;
  // The sections of the main column on show, top to bottom, by their object names.
  std::vector<QString> shownSections() const;

  void startTitleEditing();
  void commitTitle();
  QMenu* showTaskAddMenu();
  // Opens the labels popover over the dialog; none when the task is gone.
  LabelPicker* openLabelPicker();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<Task> currentTask() const;
  void refresh();
  void rebuildMain(const Task& task);
  // False when the disk refused it; the user has been told.
  bool store(const Task& task);
  void takePresence();
  void reportPointer(QObject* watched, QEvent* event);
  void releasePresence();

  StateContainer& container_;
  std::string taskId_;
  bool editingTitle_ = false;
  bool editingDescription_ = false;
  bool showPriority_ = false;
  bool closing_ = false;
  bool rebuilding_ = false;
  bool restyled_ = false;  // the palette changed: kept parts are made again in its colours
  QString titleText_;
  QString descriptionText_;
  QLabel* breadcrumb_;
  QScrollArea* mainScroll_;
  QWidget* main_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  DescriptionSection* description_ = nullptr;
  std::map<std::string, ChecklistView*> checklistViews_;
  QLabel* titleLabel_ = nullptr;
  QLineEdit* titleField_ = nullptr;
  PropertyChip* completionChip_ = nullptr;
  PropertyChip* addChip_ = nullptr;
  PropertyChip* labelsChip_ = nullptr;
  PropertyChip* dateChip_ = nullptr;
  CommentsSection* comments_ = nullptr;
  PeerCursorOverlay* peerCursors_ = nullptr;
  bool presenceTaken_ = false;
  bool pointerInside_ = false;
  QObject* pointerFilter_ = nullptr;  // sees the pointer moves over the dialog's children
  std::optional<std::string> boardAtOpen_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace velmora
