#pragma once

#include <QString>
#include <QWidget>

namespace velmora {

// One line of a settings card: title and description at the left, the control 16 px to the
// right of them.
class SettingsRow : public QWidget {
  Q_OBJECT

 public:
  SettingsRow(const QString& title, const QString& description, QWidget* trailing, QWidget* parent = nullptr);
};

}  // namespace velmora
