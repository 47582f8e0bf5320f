#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace velmora {

// The breadcrumb line above a page's content: "yourvelmora/" + section in the muted colour, then
// "/" + item in the secondary colour when there is an item, cut with an ellipsis when it does
// not fit; an optional trailing view after it, scrollable, with its right end kept in sight.
class PageHeader : public QWidget {
  Q_OBJECT

 public:
  PageHeader(QString section, std::optional<QString> item = std::nullopt, QWidget* trailing = nullptr,
             QWidget* parent = nullptr);

  // The breadcrumb as plain text, before any ellipsis.
  QString text() const;
  QScrollArea* trailingArea() const { return trailingArea_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRect textRect() const;

  QString section_;
  std::optional<QString> item_;
  QScrollArea* trailingArea_ = nullptr;
};

}  // namespace velmora
