#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace velmora {

// The plain dialog of the library: a title, a text or a one-line name field, and a row of
// text buttons, in the palette's colours. No button is a default button, so Enter in the
// field does only what the caller connects to returnPressed.
class LibraryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LibraryDialog(const QString& title, QWidget* parent = nullptr);

  QLabel* addText(const QString& text);
  QLineEdit* addNameField(const QString& text, const QString& hint);
  // Buttons stand right-aligned in the order added; colour none: the text colour.
  QPushButton* addButton(const QString& text, const QColor& color = QColor());

  QLineEdit* nameField() const { return nameField_; }

 private:
  QVBoxLayout* content_;
  QWidget* buttonRow_;
  QLineEdit* nameField_ = nullptr;
};

}  // namespace velmora
