#pragma once

#include <QStringList>
#include <QWidget>

namespace velmora {

// Where dragged events would land: one outlined box per title for the first five, then
// "+ <n> more" for the rest.
class DropPlaceholder : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShownTitles = 5;

  explicit DropPlaceholder(QStringList titles, QWidget* parent = nullptr);

  const QStringList& titles() const { return titles_; }
  void setTitles(QStringList titles);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList titles_;
};

}  // namespace velmora
