#pragma once

#include <QAbstractButton>
#include <functional>

class QVariantAnimation;

namespace velmora {

// The screens' main button: the label in white bold on the accent, across the column. While
// busy it shows a turning spinner instead and does nothing, so a second click cannot start a
// second sign-in.
class AuthPrimaryButton : public QAbstractButton {
  Q_OBJECT

 public:
  AuthPrimaryButton(const QString& label, std::function<void()> action, QWidget* parent = nullptr);

  bool isBusy() const { return busy_; }
  void setBusy(bool busy);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> action_;
  bool busy_ = false;
  QVariantAnimation* spin_;
};

}  // namespace velmora
