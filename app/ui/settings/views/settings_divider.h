#pragma once

#include <QWidget>

namespace velmora {

// A full-width line, 1 px high, in the border colour.
class SettingsDivider : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
