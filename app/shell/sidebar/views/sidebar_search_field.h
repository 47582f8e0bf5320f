#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace velmora {

// The panel's one-line filter field, "Search files". Every change of the text runs the
// on-change action with the text as typed.
class SidebarSearchField : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 34;

  explicit SidebarSearchField(std::function<void(const QString&)> onChange, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QString text() const;
  // Takes the colours of the current palette (after a theme change).
  void applyColours();

  QSize sizeHint() const override { return {256, kHeight}; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLineEdit* edit_;
};

}  // namespace velmora
