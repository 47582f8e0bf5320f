#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

namespace velmora {

class StateContainer;

// Makes the page of one location, new each time the location is entered.
using PageFactory = std::function<QWidget*(StateContainer&)>;
using PageTable = std::map<std::string, PageFactory>;

// The pages of the routed application by location: "/home", "/tasks", "/brainstorm" and
// "/settings". A page plugs in here with one line.
PageTable shellPages();

// A page that is not built yet: the page colour and nothing on it.
class EmptyPage : public QWidget {
  Q_OBJECT

 public:
  explicit EmptyPage(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// What a location outside the table shows.
class RouteErrorPage : public QWidget {
  Q_OBJECT

 public:
  explicit RouteErrorPage(const std::string& location, QWidget* parent = nullptr);

  const QString& message() const { return message_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString message_;
};

}  // namespace velmora
