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
};

}  // namespace velmora
