#pragma once

#include <QWidget>

#include <functional>

#include "app/data/records/checklist.h"

class QCheckBox;
class QLineEdit;
class QHBoxLayout;
class QVBoxLayout;

namespace velmora {

class ChecklistProgressBar;
class DetailIconButton;
class SlotLabel;

// One checklist of a task: its title (edited in place), progress, items and a field to add
// items. It stores nothing itself: every change goes out as the whole changed checklist.
class ChecklistView : public QWidget {
  Q_OBJECT

 public:
  ChecklistView(Checklist checklist, std::function<void(const Checklist&)> onChange, std::function<void()> onDelete,
                QWidget* parent = nullptr);
  ~ChecklistView() override;

  // The checklist after a store; the add field keeps its text and focus.
  void setChecklist(Checklist checklist);
  const Checklist& checklist() const { return checklist_; }

  void startTitleEditing();
  void renameChecklist();
  void addChecklistItem();
  void toggleChecklistItem(const std::string& itemId, std::optional<bool> completed);
  void deleteChecklistItem(const std::string& itemId);

  bool isEditingTitle() const { return titleField_ != nullptr; }
  QLineEdit* titleField() const { return titleField_; }
  SlotLabel* titleLabel() const { return title_; }
  QString progressText() const;
  ChecklistProgressBar* progressBar() const { return bar_; }
  QLineEdit* addField() const { return addField_; }
  DetailIconButton* deleteButton() const { return delete_; }
  QCheckBox* itemCheckBox(int index) const;
  DetailIconButton* itemDeleteButton(int index) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void endTitleEditing();

  Checklist checklist_;
  std::function<void(const Checklist&)> onChange_;
  std::function<void()> onDelete_;
  QHBoxLayout* header_;
  SlotLabel* title_;
  QLineEdit* titleField_ = nullptr;
  SlotLabel* progress_;
  DetailIconButton* delete_;
  QWidget* barRow_;
  ChecklistProgressBar* bar_;
  QVBoxLayout* items_;
  QLineEdit* addField_;
};

// The 4 px bar of done items: the accent while items are open, green when all are done.
class ChecklistProgressBar : public QWidget {
  Q_OBJECT

 public:
  explicit ChecklistProgressBar(QWidget* parent = nullptr);
  void setProgress(std::size_t done, std::size_t total);
  qreal share() const;
  QColor barColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::size_t done_ = 0;
  std::size_t total_ = 0;
};

}  // namespace velmora
