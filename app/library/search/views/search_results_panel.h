#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QWidget>

#include "app/library/search/search_hit.h"

class QLabel;
class QVBoxLayout;

namespace velmora {

class SearchPanelRow;

// The card under the search field: the hits of the typed text with the key hints, the two
// create rows when nothing matches, or the recent items while nothing is typed.
class SearchResultsPanel : public QWidget {
  Q_OBJECT

 public:
  struct Content {
    QString text;  // trimmed
    std::vector<SearchHit> hits;
    int selected = 0;
    friend bool operator==(const Content&, const Content&) = default;
  };

  SearchResultsPanel(std::function<void(int)> onHover, std::function<void(int)> onOpen, QWidget* parent);

  // Shows the content; when only the selection changed, only the highlight moves.
  void showContent(const Content& content);
  const std::vector<SearchPanelRow*>& rows() const { return rows_; }
  // The one-line message shown, or an empty text.
  QString message() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void fill(const Content& content);
  QLabel* addLine(const QString& text, int pixelSize, int weight);

  std::function<void(int)> onHover_;
  std::function<void(int)> onOpen_;
  QVBoxLayout* layout_;
  std::vector<QWidget*> children_;
  std::vector<SearchPanelRow*> rows_;
  QLabel* message_ = nullptr;
  Content shown_;
  bool filled_ = false;
};

}  // namespace velmora
