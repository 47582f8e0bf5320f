#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>
#include <string>

namespace velmora {

// The pointers of the other members on a document, over the view that shows it. Until the live
// connection reports pointers it draws nothing; it never takes the pointer from the view below.
class PeerCursorOverlay : public QWidget {
  Q_OBJECT

 public:
  using DocumentToLayer = std::function<QPointF(QPointF)>;

  PeerCursorOverlay(std::string docId, DocumentToLayer map, qreal scale, QWidget* parent = nullptr);

  const std::string& docId() const { return docId_; }
  QPointF toLayer(QPointF point) const { return map_ ? map_(point) : point; }
  qreal scale() const { return scale_; }

 private:
  std::string docId_;
  DocumentToLayer map_;
  qreal scale_;
};

}  // namespace velmora
