#pragma once

#include <QColor>
#include <QWidget>

namespace velmora {

// A label on the task: its name on the label's colour and a remove icon; only the icon reacts.
class TaskLabelChip : public QWidget {
  Q_OBJECT

 public:
  TaskLabelChip(const QString& name, QColor color, QWidget* parent = nullptr);

  QColor contentColor() const;
  QRect removeIconRect() const;
  QSize sizeHint() const override;

 signals:
  void removeClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString name_;
  QColor color_;
};

}  // namespace velmora
