#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/core/state_container.h"
#include "app/library/tree/library_tree.h"

class QScrollArea;
class QVBoxLayout;

namespace velmora {

class LibraryRowView;

// The brainstorm side of the sidebar panel: the folders of the current space with their
// brainstorms, selecting, collapsing and moving them by long-press drags inside the window.
// It rebuilds its rows on every change of the brainstorms, the folders, the collapse set,
// the edit right, the selection or the filter.
class BrainstormLibrary : public QWidget {
  Q_OBJECT

 public:
  // Starts a long press: calls `fire` after delayMs unless the press ended; a late fire of an
  // ended press is ignored by the library.
  using LongPressTimer = std::function<void(int delayMs, std::function<void()> fire)>;

  struct Callbacks {
    // The panel selects the brainstorm and shows it; by default only the selection is set.
    std::function<void(const std::string& brainstormId)> onSelect;
    // By default the new-brainstorm dialog for the folder.
    std::function<void(const std::optional<std::string>& folderId)> onNewBrainstorm;
    // By default a single-shot timer.
    LongPressTimer longPressTimer;
  };

  BrainstormLibrary(StateContainer& container, Callbacks callbacks, QWidget* parent = nullptr);
  explicit BrainstormLibrary(StateContainer& container, QWidget* parent = nullptr)
      : BrainstormLibrary(container, Callbacks{}, parent) {}
  ~BrainstormLibrary() override;

  // The text of the panel's filter field.
  void setFilterText(const QString& text);

  StateContainer& container() const { return container_; }
  const std::vector<LibraryRow>& rows() const { return rows_; }
  const std::vector<LibraryRowView*>& rowViews() const { return rowViews_; }
  // The data of the drag under way, if any.
  const std::optional<std::string>& draggedData() const { return drag_; }

  void select(const std::string& brainstormId);
  void newBrainstorm(const std::optional<std::string>& folderId);

  // The pointer plumbing of the rows.
  void rowPressed(LibraryRowView& row, const QPoint& globalPos, int delayMs, std::string data, QString chipText, bool folderChip);
  void rowMoved(LibraryRowView& row, const QPoint& globalPos);
  // True when the release ended a drag (so it was no tap).
  bool rowReleased(LibraryRowView& row, const QPoint& globalPos);

 private:
  struct PendingPress {
    QPointer<LibraryRowView> row;
    std::string data;
    QString chipText;
    bool folderChip = false;
    QPoint startGlobal;
    QPoint lastGlobal;
  };

  void rebuild();
  void beginDrag(int pressGeneration);
  void endDrag();
  LibraryRowView* rowViewAt(const QPoint& globalPos) const;
  void setDropHover(LibraryRowView* target);

  StateContainer& container_;
  Callbacks callbacks_;
  QString filterText_;
  std::vector<Subscription> subscriptions_;
  QScrollArea* scroll_;
  QWidget* content_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  std::vector<LibraryRow> rows_;
  std::vector<LibraryRowView*> rowViews_;

  std::optional<PendingPress> press_;
  int pressGeneration_ = 0;
  std::optional<std::string> drag_;
  QPointer<LibraryRowView> dragSourceRow_;
  QPointer<QWidget> chip_;
  QPointer<LibraryRowView> dropHover_;
};

}  // namespace velmora
