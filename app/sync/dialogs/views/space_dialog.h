#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace velmora {

class SpaceDialogButton;
class SlotLabel;

// The layout that the server and space dialogs share: a title, a short explanation, one text
// field, an optional red error line and, at the right, Cancel and the action. Enter in the
// field submits as the action button does.
class SpaceDialog : public QDialog {
  Q_OBJECT

 public:
  struct Setup {
    int width;
    QString title;
    QString text;
    QString hint;
    QString action;
    bool hiddenInput = false;
    bool hasErrorLine = true;
    bool fieldDisabledWhileBusy = true;
    bool progressWhileBusy = true;
  };

  SpaceDialog(Setup setup, QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  QAbstractButton* actionButton() const;
  QAbstractButton* cancelButton() const;
  QString explanation() const;
  bool isBusy() const { return busy_; }
  // The red line under the field; none while it is hidden.
  std::optional<QString> error() const;

  // Busy on and the error cleared, when an operation starts.
  void markDialogBusy();
  // Busy off and the error shown, when an operation failed.
  void showDialogError(const QString& text);
  // The end of an operation that returned: none closes the dialog as accepted, a text stays
  // as its error for another try.
  void finishDialogOperation(const std::optional<std::string>& failure);
  void setBusy(bool busy);

 protected:
  // What the action button and Enter do; not called while busy.
  virtual void submit() = 0;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Setup setup_;
  SlotLabel* explanation_;
  QLineEdit* field_;
  QLabel* error_ = nullptr;
  QAbstractButton* cancel_;
  SpaceDialogButton* action_;
  bool busy_ = false;
};

}  // namespace velmora
