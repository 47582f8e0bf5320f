#include "app/shell/sidebar/views/sidebar_panel.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

#include "app/data/providers/shell_state_providers.h"
#include "app/shell/sidebar/views/sidebar_area_button.h"
#include "app/shell/sidebar/views/sidebar_area_tabs.h"
#include "app/shell/sidebar/views/sidebar_layer_fade.h"
#include "app/shell/sidebar/views/sidebar_panel_content.h"
#include "app/shell/sidebar/views/sidebar_rail.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/providers/theme_providers.h"

namespace velmora {
namespace {

QEasingCurve sidebarBoxCurve() { return cubicCurve(0.215, 0.61, 0.355, 1.0); }

// The rounded shape of the box as a region; its stepped edge lies under the smooth border.
QRegion roundedBoxRegion(const QRect& rect, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(QRectF(rect), radius, radius);
  return QRegion(path.toFillPolygon().toPolygon());
}

// The box itself: filled with `surface` and cut to its rounded shape. The layers are its
// children, so they are cut at the box's edges while the box grows and shrinks.
class SidebarBoxClip : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.preset.surface);
    painter.drawRoundedRect(QRectF(rect()), SidebarPanel::kRadius, SidebarPanel::kRadius);
  }
};

// The border and the light edge drawn over the content of the box; it takes no pointer.
class SidebarBoxOutline : public QWidget {
 public:
  explicit SidebarBoxOutline(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.preset.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), SidebarPanel::kRadius, SidebarPanel::kRadius);
    paintOutlineDecoration(painter, QRectF(rect()), outlineDecoration(palette, SidebarPanel::kRadius));
  }
};

}  // namespace

SidebarPanel::SidebarPanel(StateContainer& container, AppRouter& router, SidebarActions actions, QWidget* parent)
    : QWidget(parent),
      container_(container),
      open_(container.read(sidebarOpenProvider)),
      box_(this, kBoxAnimationMs, sidebarBoxCurve(), QSizeF(SidebarRail::kWidth, SidebarRail::kHeight),
           [this] { placeBox(); }) {
  clip_ = new SidebarBoxClip(this);
  rail_ = new SidebarRail(container_, router, actions);
  content_ = new SidebarPanelContent(container_, router, actions);
  railLayer_ = new SidebarLayerFade(rail_, QSize(SidebarRail::kWidth, SidebarRail::kHeight), !open_, clip_);
  panelLayer_ = new SidebarLayerFade(content_, QSize(kOpenWidth, 1), open_, clip_);
  outline_ = new SidebarBoxOutline(clip_);
  openSubscription_ = container_.listen(sidebarOpenProvider, [this](bool open) { follow(open); });
  paletteSubscription_ = container_.listen(paletteProvider, [this](const ThemePalette&) {
    placeBox();  // light presets add shadows, and with them the margin that takes the pointer
    clip_->update();
    outline_->update();
  });
  box_.jumpTo(targetBoxSize());
}

int SidebarPanel::availableHeight() const { return std::max(0, height() - 2 * kInset); }

QSizeF SidebarPanel::targetBoxSize() const {
  if (open_) return QSizeF(kOpenWidth, availableHeight());
  return QSizeF(SidebarRail::kWidth, SidebarRail::kHeight);
}

QRect SidebarPanel::boxRect() const {
  const QSizeF size = box_.value();
  return QRect(kInset, kInset, static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height())));
}

void SidebarPanel::follow(bool open) {
  if (open == open_) return;
  open_ = open;
  // The keys on the layer that goes away follow to the area's button on the one that comes:
  // a rail button pressed by keys would else leave them with the frame, and Tab would start over.
  QWidget* focused = QApplication::focusWidget();
  const bool keysOnLeavingLayer = focused && (open_ ? rail_ : static_cast<QWidget*>(content_))->isAncestorOf(focused);
  railLayer_->setLayerVisible(!open_);
  panelLayer_->setLayerVisible(open_);
  box_.animateTo(targetBoxSize());
  if (!keysOnLeavingLayer) return;
  const SidebarArea area = container_.read(sidebarAreaProvider);
  QWidget* next = open_ ? static_cast<QWidget*>(content_->tabs()->tab(area)) : rail_->areaButton(area);
  if (next) next->setFocus(Qt::TabFocusReason);
}

void SidebarPanel::resizeEvent(QResizeEvent*) {
  panelLayer_->setLayerSize(QSize(kOpenWidth, availableHeight()));
  // A new window size is no change of state: the box takes it at once.
  if (box_.isRunning()) {
    box_.animateTo(targetBoxSize());
  } else {
    box_.jumpTo(targetBoxSize());
  }
}

void SidebarPanel::placeBox() {
  const QRect box = boxRect();
  clip_->setGeometry(box);
  clip_->setMask(roundedBoxRegion(clip_->rect(), kRadius));
  outline_->setGeometry(clip_->rect());
  outline_->raise();
  // Only the box takes the pointer; beside it the page below does. The shadows of light presets
  // are painted in the margin around the box.
  const QMargins extent = shadowExtent(panelShadows(paletteOf(this)));
  setMask(QRegion(box.marginsAdded(extent)));
  update();
}

void SidebarPanel::paintEvent(QPaintEvent*) {
  const std::vector<BoxShadow> shadows = panelShadows(paletteOf(this));
  if (shadows.empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintBoxShadows(painter, QRectF(boxRect()), kRadius, shadows);
}

}  // namespace velmora
