#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace velmora {

// Whether the data folder's path was copied; it stays set for the life of the screen.
struct DataSafetyNoteState {
  bool copied = false;
};

// Tells the user that their data is safe and where it lies; a click on the path copies it.
class DataSafetyNote : public QWidget {
  Q_OBJECT

 public:
  DataSafetyNote(QString dataFolder, DataSafetyNoteState& state, QWidget* parent = nullptr);

  QPushButton* pathRow() const { return pathRow_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void fillPathRow();

  QString dataFolder_;
  DataSafetyNoteState& state_;
  QPushButton* pathRow_;
};

}  // namespace velmora
