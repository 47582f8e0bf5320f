#pragma once

#include <QCoroTask>
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QLabel;

namespace velmora {

class AccountPasswordField;
class AccountDialogButton;
class TextLinkButton;

// The dialog of the profile page's two account operations. It runs the operation it is given
// and closes on success; a failure shows its text below the fields.
class AccountDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { changePassword, deleteAccount };
  // The operation: the first field and, for a password change, the new password; none on
  // success, else the text to show.
  using Operation =
      std::function<QCoro::Task<std::optional<std::string>>(std::string first, std::string newPassword)>;

  static constexpr int kWidth = 380;
  static constexpr qreal kRadius = 16;

  AccountDialog(Mode mode, Operation operation, QWidget* parent = nullptr);

  Mode mode() const { return mode_; }
  bool isBusy() const { return busy_; }
  std::optional<QString> error() const;
  QList<AccountPasswordField*> fields() const { return fields_; }
  QAbstractButton* primaryButton() const;
  QAbstractButton* cancelButton() const;

  // Checks the repetition, then runs the operation; does nothing while one runs.
  QCoro::Task<> submitAccountDialog();
  // Closes with no result.
  void cancelDialog();

 signals:
  void busyChanged(bool busy);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void setBusy(bool busy);
  void setError(std::optional<QString> text);

  Mode mode_;
  Operation operation_;
  QList<AccountPasswordField*> fields_;
  QLabel* error_;
  AccountDialogButton* primary_;
  TextLinkButton* cancel_;
  bool busy_ = false;
};

// Shows the dialog on the blurred barrier over the window of `context`; a click outside closes it.
AccountDialog* showAccountDialog(QWidget* context, AccountDialog::Mode mode, AccountDialog::Operation operation);

}  // namespace velmora
