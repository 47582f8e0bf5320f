#include "app/ui/theme/focus_marks.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

namespace {

constexpr double kFocusMarkWidth = 2;
constexpr double kDefaultFocusMarkRadius = 6;
// How far the ring reaches beyond the control: its 2 px stand 2 px off the control's edge, so that
// it shows beside filled accent buttons as well.
constexpr int kFocusMarkOutset = 4;

// Laid over the focused control, in the control's window, so that the control's own painting
// and its children stay as they are. It never takes the pointer.
class FocusMarkOverlay : public QWidget {
 public:
  explicit FocusMarkOverlay(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("FocusMarkOverlay"));
  }

  void mark(QRect ring, double radius) {
    ring_ = ring;
    radius_ = radius;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintFocusMark(painter, QRectF(ring_.translated(-pos())), radius_);
  }

 private:
  QRect ring_;
  double radius_ = kDefaultFocusMarkRadius;
};

bool marksItsOwnFocus(const QWidget* widget) {
  if (widget->property(kOwnFocusMark).toBool()) return true;
  // Text fields show their focus by their border; scroll areas are pages, lists and the canvas.
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QMenu*>(widget);
}

bool isLargeArea(const QWidget* widget) {
  const QSize window = widget->window()->size();
  return widget->width() * widget->height() * 4 >= window.width() * window.height();
}

class FocusMarks : public QObject {
 public:
  FocusMarks() : QObject(qApp) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { scheduleRefresh(); });
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(0);
    connect(&refreshTimer_, &QTimer::timeout, this, &FocusMarks::refresh);
  }

  bool keyboardInput() const { return keyboardInput_; }
  QWidget* focusBeforeClickOn(const QWidget* control) const {
    return control && control == clicked_ && clicked_->hasFocus() ? before_.data() : nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
        if (!keyboardInput_) {
          keyboardInput_ = true;
          scheduleRefresh();
        }
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::TouchBegin:
        tabbedArea_ = nullptr;
        if (keyboardInput_) {
          keyboardInput_ = false;
          scheduleRefresh();
        }
        break;
      case QEvent::FocusOut:
        if (watched->isWidgetType()) lastOut_ = static_cast<QWidget*>(watched);
        break;
      case QEvent::FocusIn:
        if (watched->isWidgetType()) noteFocusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ZOrderChange:
        if (target_ && watched != overlay_ && watched->isWidgetType() &&
            (watched == target_ || static_cast<QWidget*>(watched)->isAncestorOf(target_))) {
          scheduleRefresh();
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Remembers the page that had the keys before a click put them on a small control. Text
  // fields are where the user means to type, and large areas are pages: a click on them keeps
  // its choice.
  void noteFocusIn(QWidget* widget, Qt::FocusReason reason) {
    const bool keyMove = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (reason == Qt::MouseFocusReason) {
      const bool typedInto = qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                             widget->inherits("QTextEdit") || widget->inherits("QPlainTextEdit");
      const bool inPopup = widget->window()->windowType() == Qt::Popup;
      if (typedInto || inPopup || isLargeArea(widget) || !lastOut_ || lastOut_->window() != widget->window()) {
        clicked_ = nullptr;
        before_ = nullptr;
      } else {
        // Only a page (a large area: the canvas, the week) is worth going back to; from one
        // clicked control to the next (the rail, then the panel's +), that page stays.
        if (lastOut_ != clicked_ || !before_) before_ = isLargeArea(lastOut_) ? lastOut_.data() : nullptr;
        clicked_ = widget;
      }
    } else if (keyMove && widget == clicked_) {
      clicked_ = nullptr;  // reached by the keys now: it is where the user works
      before_ = nullptr;
    }
    // A page reached by Tab shows that it has the keys; one clicked into, or given them back
    // after a dialog, does not, or every key on it would frame the whole page.
    tabbedArea_ = keyMove && isLargeArea(widget) ? widget : nullptr;
  }

  void scheduleRefresh() {
    if (!refreshTimer_.isActive()) refreshTimer_.start();
  }

  void refresh() {
    QWidget* focused = keyboardInput_ ? QApplication::focusWidget() : nullptr;
    const bool largeArea = focused && isLargeArea(focused);
    // A page reached by Tab wears its ring even where it is a scroll area (the canvas's view).
    const bool tabbedPage = largeArea && focused == tabbedArea_;
    if (focused && (focused->isWindow() || !focused->isVisible() || (marksItsOwnFocus(focused) && !tabbedPage) ||
                    (largeArea && !tabbedPage))) {
      focused = nullptr;
    }
    target_ = focused;
    if (!focused) {
      if (overlay_) overlay_->hide();
      return;
    }
    QWidget* window = focused->window();
    if (!overlay_ || overlay_->parentWidget() != window) {
      delete overlay_;
      overlay_ = new FocusMarkOverlay(window);
    }
    const QRect control(focused->mapTo(window, QPoint(0, 0)), focused->size());
    // The ring stays inside what the control's scrolling ancestors show of it.
    QRect visible = window->rect();
    for (QWidget* up = focused->parentWidget(); up && up != window; up = up->parentWidget()) {
      if (qobject_cast<QAbstractScrollArea*>(up->parentWidget())) {
        visible &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
      }
    }
    // A page's ring lies just inside its edge, where the window does not cut it off.
    const int outset = largeArea ? 0 : kFocusMarkOutset;
    const QRect area = control.adjusted(-outset, -outset, outset, outset) & visible;
    if (area.isEmpty()) {
      overlay_->hide();
      return;
    }
    const QRect ring = area;
    bool hasRadius = false;
    const double radius = focused->property(kFocusMarkRadius).toDouble(&hasRadius);
    overlay_->setGeometry(area);
    overlay_->mark(ring, hasRadius ? radius + kFocusMarkOutset : kDefaultFocusMarkRadius + 2);
    overlay_->show();
    overlay_->raise();
  }

  // Until the first key the user has only pointed: no ring yet.
  bool keyboardInput_ = false;
  QPointer<QWidget> lastOut_;
  QPointer<QWidget> clicked_;
  QPointer<QWidget> before_;
  QPointer<QWidget> target_;
  QPointer<QWidget> tabbedArea_;
  QPointer<FocusMarkOverlay> overlay_;
  QTimer refreshTimer_;
};

FocusMarks* installedFocusMarks = nullptr;

// Enter acts on the focused button as Space does; a push button that is a dialog's default
// handles Enter itself. Link buttons take Enter alone (they pass Space on).
class ButtonEnterKey : public QObject {
 public:
  ButtonEnterKey() : QObject(qApp) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled()) return false;
    if (auto* push = qobject_cast<QPushButton*>(button); push && (push->autoDefault() || push->isDefault())) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
};

}  // namespace

void installFocusMarks() {
  if (installedFocusMarks || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  installedFocusMarks = new FocusMarks;
  new ButtonEnterKey;
  QObject::connect(installedFocusMarks, &QObject::destroyed, [] { installedFocusMarks = nullptr; });
}

bool keyboardFocusShown(const QWidget* widget) {
  return widget && widget->hasFocus() && (!installedFocusMarks || installedFocusMarks->keyboardInput());
}

QWidget* focusBeforeClickOn(const QWidget* control) {
  return installedFocusMarks ? installedFocusMarks->focusBeforeClickOn(control) : nullptr;
}

void paintFocusMark(QPainter& painter, const QRectF& area, double radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double half = kFocusMarkWidth / 2;
  const QRectF path = area.adjusted(half, half, -half, -half);
  const double corner = std::min({radius, path.width() / 2, path.height() / 2});
  painter.setPen(QPen(resolveAccentColor(currentThemeData().palette), kFocusMarkWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(path, corner, corner);
  painter.restore();
}

}  // namespace velmora
