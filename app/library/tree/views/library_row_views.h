#pragma once

#include <optional>
#include <string>

#include <QVariantAnimation>

#include "app/library/tree/library_tree.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

class BrainstormLibrary;
class PeerDots;

// What the rows of the library share: the hover flag, the pointer plumbing of the in-window
// drag (the library owns the drag; a row reports its presses, moves and releases) and the
// look of an accepted drag over it.
class LibraryRowView : public HoverAwareWidget {
  Q_OBJECT

 public:
  LibraryRowView(BrainstormLibrary& library, QWidget* parent);

  virtual bool acceptsDrop(const std::string& data) const;
  virtual void drop(const std::string& data);
  void setDropHover(bool hovered);
  bool isDropHovered() const { return dropHover_; }

  // While this row's own drag lasts.
  virtual void setDragSource(bool dragging);

  // A press that no long press turned into a drag, or Space or Enter on the focused row.
  virtual void tap() {}
  // What the row stands for, the same for its view made anew by the next rebuild; empty for rows
  // that take no focus.
  virtual std::string rowKey() const { return {}; }

 protected:
  // The drag this row starts on a long press, none when it cannot be dragged.
  struct DragSource {
    int delayMs;
    std::string data;
    QString chipText;
    bool folderChip;
  };
  virtual std::optional<DragSource> dragSource() const { return std::nullopt; }
  virtual void dropHoverChanged() { update(); }

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  BrainstormLibrary& library_;
  bool dropHover_ = false;
};

class BrainstormFolderRowView : public LibraryRowView {
  Q_OBJECT

 public:
  BrainstormFolderRowView(BrainstormLibrary& library, BrainstormFolderRow row, QWidget* parent);

  const BrainstormFolderRow& row() const { return row_; }
  bool acceptsDrop(const std::string& data) const override;
  void drop(const std::string& data) override;
  void tap() override;
  std::string rowKey() const override;
  // The add button's area, shown only to an editor while the pointer is over the row.
  QRect addButtonRect() const;
  bool showsAddButton() const;

 protected:
  std::optional<DragSource> dragSource() const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  BrainstormFolderRow row_;
};

class BrainstormRowView : public LibraryRowView {
  Q_OBJECT

 public:
  BrainstormRowView(BrainstormLibrary& library, BrainstormRow row, QWidget* parent);

  const BrainstormRow& row() const { return row_; }
  void tap() override;
  std::string rowKey() const override;
  void setDragSource(bool dragging) override;
  bool isDragSource() const { return dragging_; }
  // The menu icon's area, shown while the pointer is over the row.
  QRect menuIconRect() const;
  // The other members on the brainstorm, in the menu icon's place while the pointer is away.
  PeerDots* peerDots() const { return peerDots_; }

 protected:
  std::optional<DragSource> dragSource() const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void hoverChanged() override;

 private:
  void placePeerDots();

  BrainstormRow row_;
  bool dragging_ = false;
  PeerDots* peerDots_;
};

class BrainstormDropGapView : public LibraryRowView {
  Q_OBJECT

 public:
  BrainstormDropGapView(BrainstormLibrary& library, BrainstormDropGap gap, QWidget* parent);

  const BrainstormDropGap& gap() const { return gap_; }
  bool acceptsDrop(const std::string& data) const override;
  void drop(const std::string& data) override;

 protected:
  void dropHoverChanged() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  BrainstormDropGap gap_;
  QVariantAnimation growth_;
};

class LibraryRootDropZoneView : public LibraryRowView {
  Q_OBJECT

 public:
  LibraryRootDropZoneView(BrainstormLibrary& library, QWidget* parent);

  bool acceptsDrop(const std::string& data) const override;
  void drop(const std::string& data) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
