#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace velmora {

// One line of text that ends in an ellipsis when it does not fit; it takes the free width.
class ElidedLabel : public QWidget {
  Q_OBJECT

 public:
  ElidedLabel(const QFont& font, QColor color, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor color_;
};

}  // namespace velmora
