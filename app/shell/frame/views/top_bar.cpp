/*
 * The bar paints its own background, bottom line and product word, while the logo, search box and
 * New button are child widgets placed by hand. layOut is the one place that picks the layout for
 * the width and positions the children; the constructor, a resize and a size change of the button
 * all lead to it. Painting and productWordRect read the layout it stored.
 */
#include "app/shell/frame/views/top_bar.h"

#include <QPainter>

#include "app/data/providers/derived_providers.h"
#include "app/shell/frame/views/new_menu_button.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/app_logo.h"

namespace velmora {

namespace {
constexpr int kLogoSize = 20;
constexpr int kWordGap = 9;
constexpr int kButtonGap = 8;
const QString kProductWord = QStringLiteral("velmora");

// Measuring and drawing share this font; with two different ones the word could be cut off by its
// rectangle.
QFont productWordFont() { return themeFont(FontFace::heading, 700, 15); }
}  // namespace

TopBar::TopBar(StateContainer& container, QWidget* parent)
    : QWidget(parent),
      logo_(new AppLogo(kLogoSize, this)),
      // The search field takes this box once it exists.
      searchSlot_(new QWidget(this)),
      newButton_(new NewMenuButton(container, false, this)) {
  setObjectName("topBar");
  setFixedHeight(TopBarLayout::kHeight);
  searchSlot_->setObjectName("searchSlot");
  connect(newButton_, &NewMenuButton::sizeChanged, this, &TopBar::layOut);
  // Another space brings another role, and with it the New button or none.
  spaceSubscription_ = container.listen(activeSpaceProvider, [this](const auto&) { update(); });
  layOut();
}

QRect TopBar::productWordRect() const {
  if (!layout_.showProductWord) return {};
  const int left = TopBarLayout::kPadding + kLogoSize + kWordGap;
  return {left, 0, QFontMetrics(productWordFont()).horizontalAdvance(kProductWord) + 1, height()};
}

void TopBar::resizeEvent(QResizeEvent*) { layOut(); }

void TopBar::layOut() {
  layout_ = topBarLayoutFor(width());
  // Set before the size hint is read, so that the hint can account for the label.
  newButton_->setShowLabel(layout_.showLabel);
  const QSize button = newButton_->sizeHint();
  const int searchHeight = NewMenuButton::kHeight;
  // Search box and button are centred as one row. At a width of 1280, a search width of 400 and a
  // button of 100 give a row of 508 and a left edge of 386; without the button the box alone is
  // centred, at 440.
  const int rowWidth = layout_.searchWidth + (newButton_->isShown() ? kButtonGap + button.width() : 0);
  const int left = (width() - rowWidth) / 2;
  searchSlot_->setGeometry(left, (height() - searchHeight) / 2, layout_.searchWidth, searchHeight);
  newButton_->move(left + layout_.searchWidth + kButtonGap, (height() - button.height()) / 2);
  // The logo row lies above the centred row.
  logo_->setGeometry(TopBarLayout::kPadding, (height() - kLogoSize) / 2, kLogoSize, kLogoSize);
  logo_->raise();
  update();
}

void TopBar::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.fillRect(rect(), palette.preset.surface);
  painter.fillRect(QRect(0, height() - 1, width(), 1), palette.preset.border);
  if (!layout_.showProductWord) return;
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(palette.preset.text);
  painter.setFont(productWordFont());
  painter.drawText(productWordRect(), Qt::AlignLeft | Qt::AlignVCenter, kProductWord);
}

}  // namespace velmora
