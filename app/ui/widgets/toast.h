#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;

namespace velmora {

// How a toast stands out: raised like a panel, or on the accent colour for a notice.
enum class ToastTone { plain, accent };

// A short message floating at the bottom of its parent (normally the window); it goes away by
// itself after its time.
class Toast : public QWidget {
 public:
  Toast(QWidget* window, QString text, int width, int durationMs, ToastTone tone = ToastTone::plain);
  const QString& text() const { return text_; }
  int durationMs() const { return durationMs_; }
  ToastTone tone() const { return tone_; }
  QTimer* timer() const { return timer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  int durationMs_;
  ToastTone tone_;
  QTimer* timer_;
};

// Shows a toast over the window of `context`; a toast still showing there is taken away first.
Toast* showToast(QWidget* context, const QString& text, int width, int durationMs);
// The toast showing over the window of `context`, or none.
Toast* currentToast(QWidget* context);

}  // namespace velmora
