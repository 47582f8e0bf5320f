#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

#include "app/ui/icons.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// The sidebar's generic row: an icon, a label cut to one line, and an optional trailing view
// after it; hover and selection tint its rounded box. 34 high with a 1 px gap below.
class SidebarRow : public HoverAwareWidget {
  Q_OBJECT

 public:
  static constexpr int kBoxHeight = 34;
  static constexpr int kGapBelow = 1;

  struct Content {
    icons::Icon icon{};
    QString label{};
    bool selected = false;
    qreal indent = 0;
    std::function<void()> onTap{};
    // Given the pointer's position on the screen; none: a right click does nothing.
    std::function<void(QPoint globalPosition)> onContextMenu{};
  };

  // The row takes the trailing view over.
  explicit SidebarRow(Content content, QWidget* trailing = nullptr, QWidget* parent = nullptr);

  const Content& content() const { return content_; }
  void setContent(Content content);
  QWidget* trailing() const { return trailing_; }
  // A trailing view that shows and hides itself (the row leaves its visibility alone); the label
  // ends before it only while it is shown.
  void setSelfShowingTrailing(QWidget* trailing);
  bool hasContextMenu() const { return static_cast<bool>(content_.onContextMenu); }
  // Where the label is drawn, and the text drawn there (elided to fit).
  QRect labelRect() const;
  QString shownLabel() const;

  // A row being dragged stays in place, faded.
  void setFaded(bool faded);
  bool isFaded() const { return faded_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void placeTrailing();

  Content content_;
  QPointer<QWidget> trailing_;
  bool pressed_ = false;
  bool faded_ = false;
};

}  // namespace velmora
