/*
 * Fills the window with a centred column: a heading, the minimum version, the note about the
 * user's data and two links to fixed pages. The constructor makes the outer layout and calls
 * rebuild, which replaces the whole content and runs again whenever the theme changes. Versions,
 * folder and the note's state are members, so they carry over from one build to the next.
 */
#include "app/update/views/update_required_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/platform/data_folder.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/layout_emptying.h"
#include "app/update/views/update_button.h"
#include "app/update/views/update_pages.h"
#include "app/update/views/update_text.h"

namespace velmora {

// Looks up the data folder and leaves the rest to the other constructor.
UpdateRequiredScreen::UpdateRequiredScreen(QString minimumVersion, QWidget* parent)
    : UpdateRequiredScreen(std::move(minimumVersion), QString::fromStdString(resolveDataFolder()), parent) {}

UpdateRequiredScreen::UpdateRequiredScreen(QString minimumVersion, QString dataFolder, QWidget* parent)
    : QWidget(parent), minimumVersion_(std::move(minimumVersion)), dataFolder_(std::move(dataFolder)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // rebuild takes the outer layout from layout(), so that layout must exist by now.
  rebuild();
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &UpdateRequiredScreen::rebuild);
}

void UpdateRequiredScreen::rebuild() {
  QLayout* outer = layout();
  emptyLayout(*outer, LeavingWidgets::deletedLater);
  const ThemePalette& palette = paletteOf(this);
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("updateRequiredColumn"));
  column->setMaximumWidth(440);
  auto* content = new QVBoxLayout(column);
  content->setContentsMargins(32, 32, 32, 32);
  content->setSpacing(12);
  content->addWidget(updateIcon(icons::warning, 28, resolveAccentColor(palette)));
  content->addWidget(updateText(QStringLiteral("Time for an update"), 600, 21, palette.preset.text));
  content->addWidget(updateText(QStringLiteral("This version is too old to keep running. The new one is a quick download "
                                               "away — %1 or newer.")
                                    .arg(minimumVersion_),
                                400, 13.5, palette.preset.textMuted));
  content->addSpacing(6);
  // The note refers to noteState_, which outlives each note, so a copied path still shows as
  // copied after a change of theme.
  content->addWidget(new DataSafetyNote(dataFolder_, noteState_));
  content->addSpacing(8);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addWidget(new UpdateScreenButton(QStringLiteral("Get the new version"), true,
                                            [] { openUpdatePage(downloadPageUrl()); }));
  buttons->addWidget(new UpdateScreenButton(QStringLiteral("See what's new"), false, [] { openUpdatePage(notesPageUrl()); }));
  buttons->addStretch(1);
  content->addLayout(buttons);
  column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* centred = new QHBoxLayout;
  centred->addStretch(1);
  // The column takes nearly all the width up to its maximum of 440, and the equal stretches share
  // the rest: in a row 1000 wide, 560 remain, 280 on each side.
  centred->addWidget(column, 100);
  centred->addStretch(1);
  auto* page = new QWidget;
  auto* box = new QVBoxLayout(page);
  box->addStretch(1);
  box->addLayout(centred);
  box->addStretch(1);
  outer->addWidget(page);
  // The background is painted by this widget and not by the new content, so it needs a repaint of
  // its own to take the new palette.
  update();
}

void UpdateRequiredScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), paletteOf(this).preset.page);
}

}  // namespace velmora
