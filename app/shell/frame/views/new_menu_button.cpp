#include "app/shell/frame/views/new_menu_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "app/boards/views/new_board_dialog.h"
#include "app/data/providers/derived_providers.h"
#include "app/library/tree/views/library_dialogs.h"
#include "app/sync/dialogs/views/join_space_dialog.h"
#include "app/sync/dialogs/views/new_space_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

namespace {
constexpr int kIconSize = 14;
constexpr int kLabelGap = 6;
const QString kLabel = QStringLiteral("New");

QFont labelFont() { return themeFont(FontFace::body, 600, 13); }
}  // namespace

NewMenuButton::NewMenuButton(StateContainer& container, bool showLabel, QWidget* parent)
    : QWidget(parent), container_(container), showLabel_(showLabel) {
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(kLabel);
  canEdit_ = container_.read(canEditProvider);
  canEditSubscription_ = container_.listen(canEditProvider, [this](bool canEdit) {
    canEdit_ = canEdit;
    applySize();
  });
  applySize();
  activateByKeys(this, [this] { openNewMenu(this, container_, paletteOf(this)); });
}

void NewMenuButton::setShowLabel(bool showLabel) {
  if (showLabel == showLabel_) return;
  showLabel_ = showLabel;
  applySize();
}

QSize NewMenuButton::sizeHint() const {
  if (!canEdit_) return {0, 0};
  int width = 2 * horizontalPadding() + kIconSize;
  if (showLabel_) width += kLabelGap + QFontMetrics(labelFont()).horizontalAdvance(kLabel);
  return {width, kHeight};
}

void NewMenuButton::applySize() {
  setFixedSize(sizeHint());
  update();
  emit sizeChanged();
}

void NewMenuButton::paintEvent(QPaintEvent*) {
  if (!canEdit_) return;
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.setPen(QPen(palette.preset.borderStrong, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  const qreal left = horizontalPadding();
  drawIcon(painter, QRectF(left, (kHeight - kIconSize) / 2.0, kIconSize, kIconSize), icons::plus,
           palette.preset.textSecondary, kIconSize);
  if (!showLabel_) return;
  painter.setPen(palette.preset.textSecondary);
  painter.setFont(labelFont());
  painter.drawText(QRectF(left + kIconSize + kLabelGap, 0, width(), kHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   kLabel);
}

void NewMenuButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  openNewMenu(this, container_, paletteOf(this));
}

// Neither dialog is waited for.
void carryOutNewMenuChoice(const QString& choice, QWidget* context, StateContainer& container) {
  if (choice == "brainstorm") {
    showNewBrainstormDialog(context, container);
  } else if (choice == "board") {
    showNewBoardDialog(context, container);
  } else if (choice == "space") {
    showBlurredDialog(context, new NewSpaceDialog(container));
  } else if (choice == "join") {
    showBlurredDialog(context, new JoinSpaceDialog(container));
  }
}

QMenu* openNewMenu(QWidget* button, StateContainer& container, const ThemePalette& palette) {
  if (button == nullptr || button->width() <= 0 || button->height() <= 0) return nullptr;
  const QPoint anchor = button->mapToGlobal(QPoint(0, button->height() + 6));

  auto* menu = new QMenu(button);
  menu->setObjectName("newMenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setMinimumWidth(200);
  menu->setFont(themeFont(FontFace::body, 400, 12));
  menu->setStyleSheet(QStringLiteral("QMenu { background: %1; padding: 0; }"
                                     "QMenu::item { min-height: 48px; padding: 0 16px 0 12px; color: %2; }"
                                     "QMenu::icon { padding-left: 12px; }")
                          .arg(palette.preset.surface.name(), palette.preset.text.name()));
  struct Entry {
    const char* value;
    icons::Icon icon;
    const char* label;
  };
  for (const Entry& entry : {Entry{"brainstorm", icons::brainstorm, "New brainstorm"},
                             Entry{"board", icons::board, "New board"}}) {
    QAction* action = menu->addAction(makeIcon(entry.icon, palette.preset.textSecondary, 15), entry.label);
    action->setData(QString::fromLatin1(entry.value));
  }
  QObject::connect(menu, &QMenu::triggered, menu,
                   [mounted = QPointer<QWidget>(button), &container](QAction* action) {
                     if (!mounted) return;
                     carryOutNewMenuChoice(action->data().toString(), mounted, container);
                   });
  menu->popup(anchor);
  return menu;
}

}  // namespace velmora
