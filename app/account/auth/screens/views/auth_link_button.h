#pragma once

#include <QAbstractButton>

namespace velmora {

// A text button in bold accent, without a box; dimmed and inert while disabled.
class AuthLinkButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit AuthLinkButton(const QString& label, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A link acts on Enter only (the application's button rule); Space goes on to the parent.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace velmora
