/*
 * Answers a handful of style queries itself and passes the rest through QProxyStyle to Fusion. The
 * theme is read from currentThemeData() inside each call, so this object holds no colours that
 * could go stale after a theme change. Indicators are drawn in proportion to the rectangle they
 * are given, for which pixelMetric supplies the size. Menus need two steps: polish installs the
 * style as their event filter, and eventFilter then cuts the window's mask whenever a menu is
 * shown or resized.
 */
#include "app/ui/theme/theme_style.h"

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/focus_marks.h"
#include "app/ui/theme/icon_painter.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace velmora {

namespace {

constexpr int kIndicatorSize = 16;

void drawCheckBox(const ThemeData& t, const QStyleOption& option, QPainter& p) {
  // A partly checked box takes the filled path too and differs only in its mark, a dash instead of
  // a tick.
  const bool checked = option.state & (QStyle::State_On | QStyle::State_NoChange);
  // The inset is half the 1.5 px side that buildThemeData sets. A pen is centred on its path, so
  // without it the outer half of the stroke would fall outside the rectangle; a wider side needs a
  // larger inset.
  const QRectF box = QRectF(option.rect).adjusted(0.75, 0.75, -0.75, -0.75);
  p.setRenderHint(QPainter::Antialiasing);
  if (checked) {
    p.setPen(Qt::NoPen);
    p.setBrush(t.checkBox.fill.selected);
    p.drawRoundedRect(QRectF(option.rect), 3, 3);
    QPen mark(t.checkBox.checkColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(option.rect);
    if (option.state & QStyle::State_NoChange) {
      // The dash covers the middle half of the box: from x = 4 to x = 12 at 16 px.
      p.drawLine(QPointF(r.left() + r.width() * 0.25, r.center().y()),
                 QPointF(r.right() - r.width() * 0.25, r.center().y()));
    } else {
      QPainterPath path;
      // The tick's three points are fractions of the box, so it scales with it. At 16 px they are
      // (3.84, 8.32), (6.72, 11.2) and (12.16, 5.12).
      path.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52);
      path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.70);
      path.lineTo(r.left() + r.width() * 0.76, r.top() + r.height() * 0.32);
      p.drawPath(path);
    }
    return;
  }
  p.setPen(QPen(t.checkBox.sideColor, t.checkBox.sideWidth));
  p.setBrush(t.checkBox.fill.unselected);
  p.drawRoundedRect(box, 2.5, 2.5);
}

void drawRadio(const ThemeData& t, const QStyleOption& option, QPainter& p) {
  const bool checked = option.state & QStyle::State_On;
  const QColor color = checked ? t.radio.selected : t.radio.unselected;
  const QRectF r = QRectF(option.rect);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color, 2));
  p.setBrush(Qt::NoBrush);
  // Inset by half of the 2 px pen, so the ring's outer edge just meets the rectangle.
  p.drawEllipse(r.adjusted(1, 1, -1, -1));
  if (checked) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // These are radii, not diameters: 0.25 of 16 px gives a dot 8 px across.
    p.drawEllipse(r.center(), r.width() * 0.25, r.height() * 0.25);
  }
}

}  // namespace

// QProxyStyle takes ownership of the Fusion style created here.
ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
    // The drawing helpers change pen, brush and render hints, which must not leak into whatever
    // the caller paints next.
    painter->save();
    if (element == PE_IndicatorCheckBox) {
      drawCheckBox(currentThemeData(), *option, *painter);
    } else {
      drawRadio(currentThemeData(), *option, *painter);
    }
    painter->restore();
    return;
  }
  if (element == PE_FrameFocusRect) {
    // The toolkit's own focus frames (a focused link in a text, say) are the program's ring.
    paintFocusMark(*painter, QRectF(option->rect).adjusted(-1, -1, 1, 1), 3);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return kIndicatorSize;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
  // The program's buttons carry words only; the toolkit would add a floppy to Save, a red cross
  // to Cancel.
  if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Maps several standard icons onto one glyph where they mean the same here. An icon without a case
// leaves the pointer null and comes from the base style. The colour is looked up per call, from
// the theme in force at that moment.
QIcon ThemeStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  const icons::Icon* glyph = nullptr;
  switch (icon) {
    case SP_FileDialogBack:
    case SP_ArrowBack:
    case SP_ArrowLeft: glyph = &icons::back; break;
    case SP_ArrowForward:
    case SP_ArrowRight: glyph = &icons::forward; break;
    case SP_FileDialogToParent:
    case SP_ArrowUp: glyph = &icons::arrowUp; break;
    case SP_FileDialogNewFolder: glyph = &icons::newFolder; break;
    case SP_FileDialogListView: glyph = &icons::tidy; break;
    case SP_FileDialogDetailedView: glyph = &icons::description; break;
    case SP_DirIcon:
    case SP_DirClosedIcon:
    case SP_DirLinkIcon:
    case SP_DirHomeIcon: glyph = &icons::folderClosed; break;
    case SP_DirOpenIcon: glyph = &icons::folderOpen; break;
    default: break;
  }
  if (!glyph) return QProxyStyle::standardIcon(icon, option, widget);
  return makeIcon(*glyph, currentThemeData().palette.preset.textSecondary, 16);
}

void ThemeStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // QTipLabel is private to Qt, so it can only be recognised by its class name.
  if (qobject_cast<QMenu*>(widget) || widget->inherits("QTipLabel")) {
    widget->setAttribute(Qt::WA_TranslucentBackground);
  }
  // Without a compositor the see-through corners of a translucent window show as dark squares:
  // the window itself is cut to the menu's rounded box instead.
  if (qobject_cast<QMenu*>(widget)) {
    // A menu may be polished more than once; it still ends up with this filter installed a single
    // time.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
  }
}

// Handling Show as well as Resize lets a menu that kept its size pick up a radius changed since it
// was last open. The event is not consumed here, so the menu still does its own work on it.
bool ThemeStyle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
      QPainterPath box;
      box.addRoundedRect(QRectF(menu->rect()), currentThemeData().popupMenu.radius,
                         currentThemeData().popupMenu.radius);
      // A mask has whole-pixel edges: the curve is flattened to a polygon and its points are
      // rounded.
      menu->setMask(QRegion(box.toFillPolygon().toPolygon()));
    }
  }
  return QProxyStyle::eventFilter(watched, event);
}

}  // namespace velmora
