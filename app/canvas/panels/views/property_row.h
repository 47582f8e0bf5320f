#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace velmora {

// A caption above one control of the node inspector, both aligned left.
class InspectorRow : public QWidget {
  Q_OBJECT

 public:
  InspectorRow(const QString& caption, QWidget* control, QWidget* parent = nullptr);

  QString caption() const;
  QWidget* control() const { return control_; }

 private:
  void refreshColors();

  QLabel* caption_;
  QWidget* control_;
};

}  // namespace velmora
