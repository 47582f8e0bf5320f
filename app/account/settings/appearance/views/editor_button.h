#pragma once

#include <QAbstractButton>

namespace velmora {

// A button of the custom colours editor: on the accent when primary, else a plain outlined one.
class EditorButton : public QAbstractButton {
  Q_OBJECT

 public:
  EditorButton(const QString& label, bool primary, QWidget* parent = nullptr);

  bool isPrimary() const { return primary_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool primary_;
};

}  // namespace velmora
