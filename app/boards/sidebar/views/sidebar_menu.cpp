/*
 * Builds a QMenu out of widget actions whose entries paint themselves. A filter on each entry
 * turns a left release into closing the menu and triggering the action, and the action's signal
 * then carries the entry's value to the caller's callback. Actions, entries and filters belong to
 * the menu, so they go with it when it is deleted after closing.
 */
#include "app/boards/sidebar/views/sidebar_menu.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidgetAction>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {

const QColor kSidebarMenuRed(0xEF, 0x44, 0x44);
constexpr int kSidebarMenuEntryHeight = 36;
constexpr int kSidebarMenuDividerHeight = 8;

// A painted entry: QMenu's own items cannot be 36 px high with a red caption of their own.
class SidebarMenuEntryView : public QWidget {
 public:
  SidebarMenuEntryView(SidebarMenuItem item, QWidget* parent) : QWidget(parent), item_(std::move(item)) {
    setMouseTracking(true);
    setFixedHeight(kSidebarMenuEntryHeight);
  }
  QSize sizeHint() const override {
    // Inset, icon, gap, caption and right margin: a caption 70 px wide gives 12 + 14 + 10 + 70 +
    // 24 = 130. The first three add up to 36, where paintEvent() starts the caption, so the two
    // must change together.
    return {12 + 14 + 10 + QFontMetrics(themeFont(FontFace::body, 400, 13)).horizontalAdvance(item_.caption) + 24,
            kSidebarMenuEntryHeight};
  }
  const SidebarMenuItem& item() const { return item_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePreset& preset = paletteOf(this).preset;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(preset.raisedStrong);
      painter.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 6, 6);
    }
    drawIcon(painter, QRectF(12, (height() - 14) / 2.0, 14, 14), item_.icon,
             item_.destructive ? kSidebarMenuRed : preset.textSecondary, 14);
    painter.setFont(themeFont(FontFace::body, 400, 13));
    painter.setPen(item_.destructive ? kSidebarMenuRed : preset.text);
    painter.drawText(QRect(36, 0, width() - 36, height()), Qt::AlignVCenter | Qt::AlignLeft, item_.caption);
  }
  // The fill depends on underMouse(), so entering and leaving each have to ask for a repaint.
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }

 private:
  SidebarMenuItem item_;
};

// Releases on an entry choose it; QMenu does not trigger widget actions by itself.
class SidebarMenuEntryClick : public QObject {
 public:
  SidebarMenuEntryClick(QMenu* menu, QWidgetAction* action) : QObject(menu), menu_(menu), action_(action) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // False lets the event go on to the entry, which still needs its paint, enter and leave
    // events.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    // Closed first, so the choice runs with the popup out of the way, which matters when it opens
    // a dialog.
    menu_->close();  // deletes itself later, so the action is still there to run
    action_->trigger();
    return true;
  }

 private:
  QMenu* menu_;
  QWidgetAction* action_;
};

}  // namespace

QWidget* sidebarMenuEntry(const SidebarMenuItem& item, QWidget* parent) { return new SidebarMenuEntryView(item, parent); }

QMenu* showSidebarMenu(QWidget* opener, const SidebarMenuItems& items, QPoint at,
                       std::function<void(const QString& value)> chosen) {
  const ThemePreset& preset = paletteOf(opener).preset;
  auto* menu = new QMenu(opener);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setStyleSheet(QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: 8px; padding: 4px 0; }")
                          .arg(preset.surface.name(), preset.border.name()));
  // Turns null by itself when the opener is destroyed, so the handler below can test it instead of
  // holding a pointer that may dangle.
  const QPointer<QWidget> shown(opener);
  for (const std::optional<SidebarMenuItem>& item : items) {
    auto* action = new QWidgetAction(menu);
    if (!item) {
      auto* divider = new QWidget(menu);
      divider->setFixedHeight(kSidebarMenuDividerHeight);
      action->setDefaultWidget(divider);
      // Disabled, so the divider cannot be chosen like an entry.
      action->setEnabled(false);
      menu->addAction(action);
      continue;
    }
    action->setText(item->caption);
    QWidget* entry = sidebarMenuEntry(*item, menu);
    entry->installEventFilter(new SidebarMenuEntryClick(menu, action));
    action->setDefaultWidget(entry);
    menu->addAction(action);
    // The value is copied for each entry because `items` belongs to the caller and may be gone
    // when the user chooses.
    QObject::connect(action, &QAction::triggered, menu, [shown, chosen, value = item->value] {
      if (shown && shown->isVisible() && chosen) chosen(value);
    });
  }
  // Unlike exec(), popup() returns at once: the caller gets the menu while it is open, and the
  // choice arrives later.
  menu->popup(at);
  return menu;
}

}  // namespace velmora
