#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace velmora {

// One key of a combination ("Ctrl", "K"): a small rounded chip in the heading face. The
// colour, when given, tints the text and the border.
class KeyChip : public QWidget {
  Q_OBJECT

 public:
  KeyChip(const QString& text, std::optional<QColor> color, QWidget* parent = nullptr);

  QString text() const { return text_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  std::optional<QColor> color_;
};

}  // namespace velmora
