#include "app/shell/frame/views/page_header.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {
const QString kPrefix = QStringLiteral("yourvelmora/");
QFont breadcrumbFont() { return themeFont(FontFace::body, 400, 12); }
QSize naturalSizeOf(const QWidget& view) { return view.sizeHint().expandedTo(view.minimumSize()); }
}  // namespace

PageHeader::PageHeader(QString section, std::optional<QString> item, QWidget* trailing, QWidget* parent)
    : QWidget(parent), section_(std::move(section)), item_(std::move(item)) {
  if (trailing == nullptr) return;
  trailingArea_ = new QScrollArea(this);
  // Not a Tab stop itself: Tab moves through what it holds and scrolls that into view.
  trailingArea_->setFocusPolicy(Qt::NoFocus);
  trailingArea_->setFrameShape(QFrame::NoFrame);
  trailingArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  trailingArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  trailingArea_->setWidgetResizable(false);
  trailingArea_->setAutoFillBackground(false);
  trailingArea_->viewport()->setAutoFillBackground(false);
  trailingArea_->setWidget(trailing);
  trailing->resize(naturalSizeOf(*trailing));
  // Reversed: when the trailing part does not fit, its right end stays visible.
  QScrollBar* bar = trailingArea_->horizontalScrollBar();
  connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int max) { bar->setValue(max); });
}

QString PageHeader::text() const { return kPrefix + section_ + (item_ ? "/" + *item_ : QString()); }

QSize PageHeader::sizeHint() const {
  const QFontMetrics metrics(breadcrumbFont());
  int width = metrics.horizontalAdvance(text());
  int height = metrics.height();
  if (trailingArea_) {
    const QSize trailing = naturalSizeOf(*trailingArea_->widget());
    width += trailing.width();
    height = std::max(height, trailing.height());
  }
  return {width, height};
}

void PageHeader::resizeEvent(QResizeEvent*) {
  if (!trailingArea_) return;
  const QSize natural = naturalSizeOf(*trailingArea_->widget());
  const int trailingWidth = std::min(natural.width(), width());
  const int trailingHeight = std::min(natural.height(), height());
  trailingArea_->setGeometry(width() - trailingWidth, (height() - trailingHeight) / 2, trailingWidth,
                             trailingHeight);
}

QRect PageHeader::textRect() const {
  const int trailingWidth = trailingArea_ ? trailingArea_->width() : 0;
  return {0, 0, std::max(0, width() - trailingWidth), height()};
}

void PageHeader::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(breadcrumbFont());
  const QFontMetrics metrics(breadcrumbFont());
  const QRect area = textRect();

  const QString first = kPrefix + section_;
  const QString shownFirst = metrics.elidedText(first, Qt::ElideRight, area.width());
  painter.setPen(palette.preset.textMuted);
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shownFirst);
  if (!item_ || shownFirst != first) return;

  QRect rest = area;
  rest.setLeft(area.left() + metrics.horizontalAdvance(first));
  painter.setPen(palette.preset.textSecondary);
  painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText("/" + *item_, Qt::ElideRight, rest.width()));
}

}  // namespace velmora
