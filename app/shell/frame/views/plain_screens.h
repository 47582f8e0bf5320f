#pragma once

#include <QString>
#include <QWidget>
#include <string>

namespace velmora {

class StateContainer;

// A whole-window screen that stands for one that is not built yet: the page colour with its
// name in the middle, so the window never shows a wrong screen silently.
class NamedPlaceholderScreen : public QWidget {
  Q_OBJECT

 public:
  explicit NamedPlaceholderScreen(QString name, QString detail = {}, QWidget* parent = nullptr);

  const QString& name() const { return name_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
  QString detail_;
};

// The screens of the plain application, one factory each.
QWidget* makeUpdateRequiredScreen(const std::string& minimumVersion);
QWidget* makeAuthScreen(StateContainer& container);
QWidget* makeVerifyEmailScreen(StateContainer& container);
QWidget* makeDataErrorScreen(StateContainer& container);

}  // namespace velmora
