/*
 * Draws into a transparent picture, on a pool thread if one can start at once and on the calling
 * thread otherwise, and blocks until it can put the result onto the target.
 */
#include "app/canvas/screen/views/pool_thread_painting.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

namespace velmora {

void paintOnPoolThread(QPainter& target, const QRect& area, const std::function<void(QPainter&)>& draw) {
  if (area.isEmpty()) return;
  const qreal ratio = target.device() ? target.device()->devicePixelRatioF() : 1.0;
  // Sized in device pixels to stay sharp: an area of 100 by 50 at a ratio of 2 needs 200 by 100.
  QImage picture((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  const QPainter::RenderHints hints = target.renderHints();
  const auto paint = [&] {
    QPainter painter(&picture);
    painter.setRenderHints(hints);
    painter.translate(-area.topLeft());
    draw(painter);
  };
  QSemaphore done;
  const bool started = QThreadPool::globalInstance()->tryStart([&] {
    paint();
    done.release();
  });
  if (started) {
    // The task uses this function's locals by reference, so they must outlive it.
    done.acquire();
  } else {
    paint();
  }
  target.drawImage(area.topLeft(), picture);
}

}  // namespace velmora
