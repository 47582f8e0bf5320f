#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace velmora {

// The frame of one section of the settings: a header with title, subtitle and actions at the
// right, and below it the children in a scrolling column, 24 px apart.
class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  SettingsPage(const QString& title, const QString& subtitle, const QList<QWidget*>& headerActions,
               const QList<QWidget*>& children, QWidget* parent = nullptr);

  QScrollArea* scrollArea() const { return scrollArea_; }

 private:
  void applyPalette();

  QLabel* title_;
  QLabel* subtitle_;
  QScrollArea* scrollArea_;
};

}  // namespace velmora
