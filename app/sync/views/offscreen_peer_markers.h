#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <string>

namespace velmora {

// Edge markers for the members whose pointer lies outside the visible part of a document; a tap
// on one hands that member's point to `onTap`. Until the live connection reports pointers it
// shows no marker, and its empty area lets the pointer through to the view below.
class OffscreenPeerMarkers : public QWidget {
  Q_OBJECT

 public:
  using VisibleArea = std::function<QRectF(QSizeF)>;
  using OnTap = std::function<void(QPointF)>;

  OffscreenPeerMarkers(std::string docId, VisibleArea visibleArea, OnTap onTap, QWidget* parent = nullptr);

  const std::string& docId() const { return docId_; }
  QRectF visibleArea() const { return visibleArea_ ? visibleArea_(QSizeF(size())) : QRectF(); }
  void tapPeer(QPointF point) const {
    if (onTap_) onTap_(point);
  }

 private:
  std::string docId_;
  VisibleArea visibleArea_;
  OnTap onTap_;
};

}  // namespace velmora
