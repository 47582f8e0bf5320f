#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/core/state_container.h"

namespace velmora {

class OffscreenPeerMarker;

// Edge markers for the members of the active team space whose pointer on this document lies
// outside its visible part; a tap on one hands that member's point to `onTap`. The layer covers
// its parent and takes the pointer only over its markers; without a marker it is hidden. The
// host calls `refresh` whenever what it shows of the document moves.
class OffscreenPeerMarkers : public QWidget {
  Q_OBJECT

 public:
  // The visible document rectangle for the layer's size.
  using VisibleArea = std::function<QRectF(QSizeF)>;
  using OnTap = std::function<void(QPointF)>;

  OffscreenPeerMarkers(StateContainer& container, std::string docId, VisibleArea visibleArea, OnTap onTap,
                       QWidget* parent);

  const std::string& docId() const { return docId_; }
  void setDocId(std::string docId);
  QRectF visibleArea() const { return visibleArea_ ? visibleArea_(QSizeF(size())) : QRectF(); }
  void tapPeer(QPointF point) const {
    if (onTap_) onTap_(point);
  }

  void refresh();
  // The markers shown, in the presence state's order.
  std::vector<OffscreenPeerMarker*> markers() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  StateContainer& container_;
  std::string docId_;
  VisibleArea visibleArea_;
  OnTap onTap_;
  std::map<std::int64_t, OffscreenPeerMarker*> byClient_;
  std::vector<std::int64_t> order_;
  std::vector<Subscription> watches_;
};

}  // namespace velmora
