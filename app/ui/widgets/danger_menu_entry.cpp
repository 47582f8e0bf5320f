/*
 * Builds a menu entry as a self-drawn row inside a widget action, so it can have its own text
 * colour. The caller gets the action and connects to it; the row turns a left click into closing
 * the menu and triggering that action. The placement struct supplies the metrics and hover fill,
 * which the row copies when it is made.
 */
#include "app/ui/widgets/danger_menu_entry.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

#include "app/theme/theme_palette.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {

class DangerMenuRow : public QWidget {
 public:
  DangerMenuRow(icons::Icon icon, QString text, DangerEntryPlacement placement, QWidgetAction* action, QMenu* menu)
      : QWidget(menu),
        icon_(std::move(icon)),
        text_(std::move(text)),
        placement_(std::move(placement)),
        action_(action),
        menu_(menu) {
    setMouseTracking(true);
    setMinimumHeight(placement_.height);
    setFont(menu->font());
  }
  QSize sizeHint() const override {
    // The width is the text's start, its advance and 24 px of room after it.
    return {placement_.textLeft + QFontMetrics(font()).horizontalAdvance(text_) + 24, placement_.height};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hover state is read at paint time, which is why entering and leaving must each request a
    // repaint.
    if (underMouse()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(placement_.hover);
      painter.drawRoundedRect(QRectF(rect()), placement_.hoverRadius, placement_.hoverRadius);
    }
    // The 16 px icon is centred vertically: in a row 32 high it starts at 8.
    drawIcon(painter, QRectF(placement_.iconLeft, height() / 2.0 - 8, 16, 16), icon_, kDangerEntryColor, 16);
    painter.setPen(kDangerEntryColor);
    painter.setFont(font());
    painter.drawText(QRect(placement_.textLeft, 0, width() - placement_.textLeft, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text_);
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // The menu closes first, so whatever the action starts doesn't run under an open menu.
    menu_->close();
    action_->trigger();
  }

 private:
  icons::Icon icon_;
  QString text_;
  DangerEntryPlacement placement_;
  QWidgetAction* action_;
  QMenu* menu_;
};

}  // namespace

DangerEntryPlacement appMenuDangerPlacement(const ThemePalette& palette) {
  // In line with the style sheet's items: 12 px before the icon, the text after the icon column.
  QColor hover = palette.preset.text;
  hover.setAlphaF(0.08);
  return {.iconLeft = 12, .textLeft = 40, .height = 32, .hoverRadius = 0, .hover = hover};
}

QAction* addDangerMenuEntry(QMenu& menu, const icons::Icon& icon, const QString& text,
                            const DangerEntryPlacement& placement) {
  auto* action = new QWidgetAction(&menu);
  action->setText(text);
  // The action takes ownership of the row, and the menu owns the action. The row keeps its own
  // copy of the text, so changing the action's text later doesn't alter what is drawn.
  action->setDefaultWidget(new DangerMenuRow(icon, text, placement, action, &menu));
  menu.addAction(action);
  return action;
}

}  // namespace velmora
