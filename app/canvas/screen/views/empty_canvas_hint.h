#pragma once

#include <QString>
#include <QWidget>

namespace velmora {

// Over a brainstorm without nodes: how to make the first one. It lets the pointer through.
class EmptyCanvasHint : public QWidget {
  Q_OBJECT

 public:
  explicit EmptyCanvasHint(QWidget* parent = nullptr);

  void setShortcutText(const QString& shortcut);
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace velmora
