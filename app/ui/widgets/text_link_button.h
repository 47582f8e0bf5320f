#pragma once

#include <QAbstractButton>

namespace velmora {

// A text-only button: the label in the heading face at 12 px, semi-bold in the accent when
// primary, else regular and muted. No background, border or hover change.
class TextLinkButton : public QAbstractButton {
  Q_OBJECT

 public:
  TextLinkButton(const QString& label, bool primary, QWidget* parent = nullptr);

  bool isPrimary() const { return primary_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A link acts on Enter only (the application's button rule); Space goes on to the parent.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool primary_;
};

}  // namespace velmora
