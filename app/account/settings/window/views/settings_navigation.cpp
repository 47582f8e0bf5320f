/*
 * Builds the navigation column and turns clicks on its rows into section choices. Choosing a row
 * just emits sectionChosen; the highlight moves when the owner calls setSelected in return, so the
 * column and the shown page change together. The section rows sit in a scroll area, while the
 * title and the sign-out row stay outside it and remain visible in a low window. Signing out takes
 * a separate path: it runs the close action, then asks the auth controller.
 */
#include "app/account/settings/window/views/settings_navigation.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/account/auth/controller/auth_controller.h"
#include "app/account/settings/window/views/settings_nav_row.h"
#include "app/account/settings/window/views/settings_window_box.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/focus_order.h"

namespace velmora {
namespace {
constexpr int kNavPadding = 12;
constexpr int kNavRowGap = 2;
constexpr int kNavGroupGap = 14;
}  // namespace

SettingsNavigation::SettingsNavigation(StateContainer& container, SettingsSection selected,
                                       SettingsCloseAction closeAction, QWidget* parent)
    : QWidget(parent), container_(container), closeAction_(std::move(closeAction)) {
  setFixedWidth(kWidth);

  auto* title = new ElidedLabel(themeFont(FontFace::heading, 700, 15), slotColor(&ThemePreset::text));
  title->setText(QStringLiteral("Settings"));
  title->setContentsMargins(0, 0, 0, 0);

  auto* list = new QWidget;
  list->setAutoFillBackground(false);
  setArrowKeyGroup(list, Qt::Vertical);
  auto* entries = new QVBoxLayout(list);
  entries->setContentsMargins(0, 0, 0, 0);
  entries->setSpacing(kNavRowGap);
  // Adds a row and records it in rows_, through which setSelected and row() find it later. The
  // connection captures the section by value, because it outlives this call.
  auto addRow = [&](SettingsSection section, const QString& label, icons::Icon icon) {
    auto* row = new SettingsNavRow(label, icon, section == selected);
    connect(row, &SettingsNavRow::tapped, this, [this, section] { emit sectionChosen(section); });
    rows_[section] = row;
    entries->addWidget(row);
  };
  entries->addWidget(new SettingsNavGroupLabel(QStringLiteral("Account")));
  addRow(SettingsSection::profile, QStringLiteral("Profile"), icons::profile);
  entries->addSpacing(kNavGroupGap);
  entries->addWidget(new SettingsNavGroupLabel(QStringLiteral("App")));
  addRow(SettingsSection::appearance, QStringLiteral("Appearance"), icons::appearance);
  addRow(SettingsSection::shortcuts, QStringLiteral("Shortcuts"), icons::keyboard);
  entries->addStretch(1);

  auto* scroll = new QScrollArea;

  // Not a Tab stop itself: Tab moves through what it holds and scrolls that into view.

  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidget(list);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  // QScrollArea::setWidget turns on the list's background fill, so the transparent style follows
  // it and lets the panel colour from paintEvent show through.
  list->setStyleSheet(QStringLiteral("background: transparent;"));

  signOut_ = new SettingsNavRow(QStringLiteral("Sign out"), icons::signOut, false);
  connect(signOut_, &SettingsNavRow::tapped, this, &SettingsNavigation::signOut);

  auto* layout = new QVBoxLayout(this);
  // The line at the right edge is painted inside the column.
  layout->setContentsMargins(kNavPadding, 20, kNavPadding + 1, kNavPadding);
  layout->setSpacing(0);
  auto* titleRow = new QVBoxLayout;
  titleRow->setContentsMargins(10, 0, 0, 16);
  titleRow->addWidget(title);
  layout->addLayout(titleRow);
  layout->addWidget(scroll, 1);
  layout->addWidget(signOut_);
}

// Updates the highlight without emitting sectionChosen, so the owner can call it while handling
// that signal. A section without a row, such as `space`, leaves every row unselected.
void SettingsNavigation::setSelected(SettingsSection section) {
  for (auto& [rowSection, row] : rows_) row->setSelected(rowSection == section);
}

// Gives null for a section that has no row.
SettingsNavRow* SettingsNavigation::row(SettingsSection section) const {
  const auto found = rows_.find(section);
  return found == rows_.end() ? nullptr : found->second;
}

void SettingsNavigation::signOut() {
  // Taken before closing, because the close action may lead to this widget's destruction; the code
  // after it then uses no member.
  StateContainer& container = container_;
  // Empty when the settings are a page rather than a window; the sign-out then starts with nothing
  // to close.
  if (closeAction_) closeAction_();
  // The task runs on by itself; the sign-in screen follows from the state it sets.
  authController(container).signOut();
}

void SettingsNavigation::paintEvent(QPaintEvent*) {
  const ThemePreset& palette = paletteOf(this).preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The column fills the left of the rounded window box, so its outer corners follow the box.
  QPainterPath column;
  // One less than the box's radius, since the box insets its content by one pixel.
  const qreal radius = SettingsWindowBox::kRadius - 1;
  // The shape runs past the right edge by one radius, which moves its right-hand rounding outside
  // the widget. At 240 px wide those curves begin at x = 240, so only the left corners look
  // rounded.
  column.addRoundedRect(QRectF(0, 0, width() + radius, height()), radius, radius);
  painter.fillPath(column, palette.panel);
  // Covers the last pixel column, x = 239 at full width, which the layout's extra right margin
  // keeps free.
  painter.fillRect(QRect(width() - 1, 0, 1, height()), palette.border);
}

}  // namespace velmora
