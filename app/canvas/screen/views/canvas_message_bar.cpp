/*
 * Shows a short text as a toast on the canvas page, one at a time, as wide as the text and its
 * padding unless the page is too narrow.
 */
#include "app/canvas/screen/views/canvas_message_bar.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/toast.h"

namespace velmora {

namespace {

constexpr int kCanvasMessagePadding = 24;
constexpr int kCanvasMessageSideRoom = 16;

Toast* showCanvasNotice(QWidget* page, const QString& text, ToastTone tone) {
  for (QObject* child : page->children()) {
    if (auto* old = dynamic_cast<Toast*>(child)) {
      // Deletion waits for the event loop, so the child list stays unchanged while it is walked;
      // hiding now keeps canvasMessageOf from returning the old toast meanwhile.
      old->hide();
      old->deleteLater();
    }
  }
  const QFontMetrics metrics(themeFont(FontFace::body, 400, 12));
  // At least the two paddings, so the width left for text is not negative: a 60 px page gives
  // max(28, 48) = 48, which leaves 0.
  const int room = std::max(page->width() - 2 * kCanvasMessageSideRoom, 2 * kCanvasMessagePadding);
  const int wanted = metrics.horizontalAdvance(text) + 2 * kCanvasMessagePadding;
  if (wanted <= room) return new Toast(page, text, wanted, kCanvasMessageMs, tone);
  // Only a page narrower than the text shortens it.
  return new Toast(page, metrics.elidedText(text, Qt::ElideRight, room - 2 * kCanvasMessagePadding), room,
                   kCanvasMessageMs, tone);
}

}  // namespace

Toast* showCanvasMessageOn(QWidget* page, const QString& text) {
  return showCanvasNotice(page, text, ToastTone::accent);
}

Toast* showPlainMessageOn(QWidget* page, const QString& text) {
  return showCanvasNotice(page, text, ToastTone::plain);
}

Toast* canvasMessageOf(const QWidget* page) {
  for (QObject* child : page->children()) {
    auto* toast = dynamic_cast<Toast*>(child);
    if (toast && toast->isVisible()) return toast;
  }
  return nullptr;
}

}  // namespace velmora
