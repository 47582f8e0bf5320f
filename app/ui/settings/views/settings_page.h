#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace velmora {

class SettingsCloseButton;

// The frame of one section of the settings: a header with title, subtitle and actions at the
// right, and below it the children in a scrolling column, 24 px apart. Under a SettingsScope
// with a close action the header ends in a close button, 12 px after the actions.
class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  SettingsPage(const QString& title, const QString& subtitle, const QList<QWidget*>& headerActions,
               const QList<QWidget*>& children, QWidget* parent = nullptr);

  QScrollArea* scrollArea() const { return scrollArea_; }
  // The close button while a scope above offers a close action, else none.
  SettingsCloseButton* closeButton() const;

 protected:
  bool event(QEvent* event) override;

 private:
  void applyPalette();
  // Looks up the scope again: the page may have been built before it was put under one.
  void followScope();

  QLabel* title_;
  QLabel* subtitle_;
  QScrollArea* scrollArea_;
  QWidget* closeSlot_;
  SettingsCloseButton* closeButton_ = nullptr;
};

}  // namespace velmora
