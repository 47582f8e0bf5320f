#pragma once

#include <QLineEdit>
#include <functional>

namespace velmora {

// A hidden-text input of the account dialog with its label inside: the field colour, a 1 px
// border that turns 1.5 px in the accent while focused, and Enter running the submit action.
// The label stays readable, small at the top, once the field holds text.
class AccountPasswordField : public QLineEdit {
  Q_OBJECT

 public:
  AccountPasswordField(const QString& label, bool autofocus, std::function<void()> submit, QWidget* parent = nullptr);

  bool autofocus() const { return autofocus_; }
  const QString& label() const { return label_; }
  // The band at the top of a filled field that holds its label.
  static constexpr int kRaisedLabelHeight = 13;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QString label_;
  bool autofocus_;
  std::function<void()> submit_;
};

}  // namespace velmora
