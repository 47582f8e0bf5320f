#pragma once

#include <QWidget>

namespace velmora {

// What a second instance on the same data folder shows instead of the application: the logo,
// "Velmora is already running" and how to run a second copy. No controls, no data.
class AlreadyRunningApp : public QWidget {
  Q_OBJECT

 public:
  explicit AlreadyRunningApp(QWidget* parent = nullptr);
};

}  // namespace velmora
