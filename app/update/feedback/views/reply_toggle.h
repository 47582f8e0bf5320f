#pragma once

#include <QWidget>

namespace velmora {

// The dialog's "may reply" row: a 15 px box, filled with the accent and checked while on,
// and its text; a click anywhere on the row flips it.
class ReplyToggle : public QWidget {
  Q_OBJECT

 public:
  explicit ReplyToggle(QWidget* parent = nullptr);

  bool isOn() const { return on_; }
  void setOn(bool on, const QString& text);
  const QString& text() const { return text_; }
  // The box's place in the row.
  static QRect boxRect() { return {0, 1, 15, 15}; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 signals:
  void flipped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect textRect(int width) const;

  bool on_ = true;
  QString text_;
};

}  // namespace velmora
