#pragma once

#include <QString>
#include <QWidget>

#include "app/update/views/data_safety_note.h"

namespace velmora {

// The whole window while this version is blocked: nothing on it leads into the program, only to
// the download and to what is new. It stays for the rest of the run.
class UpdateRequiredScreen : public QWidget {
  Q_OBJECT

 public:
  // The data folder is the program's own unless a test names another.
  explicit UpdateRequiredScreen(QString minimumVersion, QWidget* parent = nullptr);
  UpdateRequiredScreen(QString minimumVersion, QString dataFolder, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  QString minimumVersion_;
  QString dataFolder_;
  DataSafetyNoteState noteState_;
};

}  // namespace velmora
