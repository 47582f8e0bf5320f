#pragma once

#include <QString>

#include "app/library/search/search_hit.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// A selectable row of the search panel: pointing at it selects it, a click opens it.
class SearchPanelRow : public HoverAwareWidget {
  Q_OBJECT

 public:
  SearchPanelRow(int index, QWidget* parent);

  int index() const { return index_; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

 signals:
  void pointed(int index);
  void clicked(int index);

 protected:
  void hoverChanged() override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The highlight and the Enter-key icon at the right end.
  void paintHighlight(QPainter& painter) const;

 private:
  int index_;
  bool highlighted_ = false;
};

// One hit: its kind's icon, the name and the subtitle line. In a search row the first match
// of the query is bold in the text colour and the rest of the name secondary.
class SearchResultRow : public SearchPanelRow {
  Q_OBJECT

 public:
  // query empty: a recent row, whose whole name is in the text colour.
  SearchResultRow(const SearchHit& hit, QString query, int index, QWidget* parent);

  const SearchHit& hit() const { return hit_; }
  static QString subtitleOf(const SearchHit& hit);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SearchHit hit_;
  QString query_;
};

// "New brainstorm" (index 0) or "New board" (index 1) with the typed name.
class SearchCreateRow : public SearchPanelRow {
  Q_OBJECT

 public:
  SearchCreateRow(QString name, int index, QWidget* parent);

  QString label() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
};

// A thin divider and the three key hints.
class SearchPanelFooter : public QWidget {
  Q_OBJECT

 public:
  explicit SearchPanelFooter(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
