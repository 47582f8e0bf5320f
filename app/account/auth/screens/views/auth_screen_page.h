#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace velmora {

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
