/*
 * Each toast is a child of its window, and the window's child list is the only record of it.
 * showToast retires the toasts it finds there and creates a new one, whose constructor places it,
 * starts its timer and shows it. When the timer fires, the toast hides and deletes itself, so a
 * caller that keeps the returned pointer must expect it to go.
 */
#include "app/ui/widgets/toast.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {
constexpr int kHeight = 40;
constexpr int kBottomGap = 24;
}  // namespace

Toast::Toast(QWidget* window, QString text, int width, int durationMs, ToastTone tone)
    : QWidget(window), text_(std::move(text)), durationMs_(durationMs), tone_(tone), timer_(new QTimer(this)) {
  setObjectName("toast");
  // Clicks pass through to whatever lies beneath the toast.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(width, kHeight);
  // Computed once, from the window's present size: a 300 px toast in an 800 x 600 window goes to x
  // = 250, y = 536. It does not follow a later resize.
  move((window->width() - width) / 2, window->height() - kHeight - kBottomGap);
  timer_->setSingleShot(true);
  // A coarse timer may end a four-second message 200 ms early.
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, [this] {
    // Deletion waits for the event loop; hiding at once already makes currentToast pass over it.
    hide();
    deleteLater();
  });
  timer_->start(durationMs);
  show();
  raise();
}

void Toast::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the widget.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  QColor textColor = palette.preset.text;
  if (tone_ == ToastTone::accent) {
    const QColor accent = resolveAccentColor(palette);
    painter.fillPath(path, accent);
    textColor = contrastTextColor(accent);
  } else {
    painter.fillPath(path, palette.preset.raised);
    painter.setPen(QPen(palette.preset.border, 1));
    painter.drawPath(path);
  }
  painter.setFont(themeFont(FontFace::body, 400, 12));
  painter.setPen(textColor);
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

Toast* currentToast(QWidget* context) {
  if (!context) return nullptr;
  for (QObject* child : context->window()->children()) {
    auto* toast = dynamic_cast<Toast*>(child);
    if (toast && toast->isVisible()) return toast;
  }
  return nullptr;
}

// Unlike currentToast, this needs a context that is not null.
Toast* showToast(QWidget* context, const QString& text, int width, int durationMs) {
  QWidget* window = context->window();
  for (QObject* child : window->children()) {
    if (auto* old = dynamic_cast<Toast*>(child)) {
      old->hide();
      // Deferred deletion also leaves the child list unchanged while this loop walks it.
      old->deleteLater();
    }
  }
  return new Toast(window, text, width, durationMs);
}

}  // namespace velmora
