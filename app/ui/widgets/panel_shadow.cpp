#include "app/ui/widgets/panel_shadow.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"

namespace velmora {
namespace {

// Paints the shadows around the cards it was placed for; presses pass through it.
class PanelShadowPainter : public QWidget {
 public:
  PanelShadowPainter(QWidget* parent, qreal radius) : QWidget(parent), radius_(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  // `box` in its holder's coordinates, `cards` in the box's.
  void placeAround(const QRect& box, const std::vector<QRect>& cards, const QMargins& extent) {
    cards_.clear();
    for (const QRect& card : cards) cards_.push_back(card.translated(extent.left(), extent.top()));
    setGeometry(box.marginsAdded(extent));
    update();
  }
  QRect box() const { return cards_.empty() ? QRect() : cards_.front(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const std::vector<BoxShadow> shadows = panelShadows(paletteOf(this));
    if (shadows.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every card's shadows lie under every card, so one card's never darkens another.
    for (const QRect& card : cards_) paintBoxShadows(painter, QRectF(card), radius_, shadows);
  }

 private:
  qreal radius_;
  std::vector<QRect> cards_;
};

constexpr const char* kPanelShadowName = "panelShadow";

}  // namespace

PanelShadow* PanelShadow::attach(QWidget& box, qreal radius) {
  if (PanelShadow* existing = of(box)) return existing;
  return new PanelShadow(box, radius, {});
}

PanelShadow* PanelShadow::attachToCards(QWidget& box, qreal radius, Cards cards) {
  if (PanelShadow* existing = of(box)) return existing;
  return new PanelShadow(box, radius, std::move(cards));
}

PanelShadow* PanelShadow::of(const QWidget& box) {
  return box.findChild<PanelShadow*>(QString::fromLatin1(kPanelShadowName), Qt::FindDirectChildrenOnly);
}

PanelShadow::PanelShadow(QWidget& box, qreal radius, Cards cards)
    : QObject(&box), box_(&box), radius_(radius), cards_(std::move(cards)) {
  setObjectName(QString::fromLatin1(kPanelShadowName));
  box.installEventFilter(this);
  // The extent differs between light and dark presets, so a theme change places it again.
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { place(); });
  place();
}

PanelShadow::~PanelShadow() { delete painter_.data(); }

QRect PanelShadow::boxRect() const {
  return painter_ ? static_cast<PanelShadowPainter*>(painter_.data())->box() : QRect();
}

bool PanelShadow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::ParentChange:
      case QEvent::ZOrderChange:
        place();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void PanelShadow::place() {
  QWidget* holder = box_->isWindow() ? nullptr : box_->parentWidget();
  if (painter_ && painter_->parentWidget() != holder) delete painter_.data();
  if (!holder) return;
  if (!box_->isVisible()) {
    // Also the way out of a box being deleted with its holder: restacking then would reorder
    // the holder's children while it deletes them, and its cards may be gone already.
    if (painter_) painter_->hide();
    return;
  }
  const std::vector<QRect> cards = cards_ ? cards_() : std::vector<QRect>{box_->rect()};
  if (cards_) {
    QRegion shape;
    for (const QRect& card : cards) shape += card;
    // An empty region would lift the mask; a box with no card shown takes no presses.
    if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
    if (box_->mask() != shape) box_->setMask(shape);
  }
  if (!painter_) painter_ = new PanelShadowPainter(holder, radius_);
  auto* shadow = static_cast<PanelShadowPainter*>(painter_.data());
  shadow->placeAround(box_->geometry(), cards, shadowExtent(panelShadows(paletteOf(box_))));
  shadow->show();
  shadow->stackUnder(box_);
}

}  // namespace velmora
