#pragma once

#include <QWidget>

#include "app/ui/theme/bundled_fonts.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

// A text of the sign-in screens; centred ones wrap within the column.
enum class AuthLabelShape { plain, centred };
QLabel* makeAuthScreenLabel(const QString& text, FontFace face, int weight, qreal size,
                            AuthLabelShape shape = AuthLabelShape::centred);

// The page that each of the sign-in screens fills the window with: the page colour and one
// centred column of bounded width that scrolls when the window is too low for it.
class AuthScreenPage : public QWidget {
  Q_OBJECT

 public:
  AuthScreenPage(int maximumColumnWidth, QWidget* parent = nullptr);

  QWidget* column() const { return column_; }

 protected:
  QVBoxLayout* columnLayout() const { return columnLayout_; }
  void paintEvent(QPaintEvent* event) override;

 private:
  QScrollArea* scroll_;
  QWidget* column_;
  QVBoxLayout* columnLayout_;
};

}  // namespace velmora
