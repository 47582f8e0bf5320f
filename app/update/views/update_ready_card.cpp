/*
 * Shows a corner card for two phases of an update and nothing for the others. A scheduled update
 * gets a single line of text; a ready one gets its version, the buttons and a link to the notes.
 * The buttons only call the controller, and the next change of state brings the matching content
 * through the base class.
 */
#include "app/update/views/update_ready_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/update/update_controller.h"
#include "app/update/views/update_button.h"
#include "app/update/views/update_card.h"
#include "app/update/views/update_link_button.h"
#include "app/update/views/update_pages.h"
#include "app/update/views/update_text.h"

namespace velmora {

UpdateReadyCard::UpdateReadyCard(StateContainer& container, QWidget* parent) : UpdateStateView(container, parent) {
  // The width is fixed before start() builds the first content, and it equals the card's own, so
  // the card fills the view exactly.
  setFixedWidth(UpdateCard::kWidth);
  start();
}

// Asks the layout for its height at 320 pixels, because the plain hint of wrapped labels may
// assume another width and so another number of lines.
QSize UpdateReadyCard::sizeHint() const {
  return {UpdateCard::kWidth, layout()->totalHeightForWidth(UpdateCard::kWidth)};
}

bool UpdateReadyCard::build(QVBoxLayout& layout, const UpdateState& state) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  const UpdatePhase::Kind kind = state.phase.kind();
  // This phase is handled before the offer is looked at, since its text names no version and needs
  // no offer.
  if (kind == UpdatePhase::Kind::scheduled) {
    auto* card = new UpdateCard;
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(updateIcon(icons::check, 15, accent), 0, Qt::AlignTop);
    row->addWidget(updateText(QStringLiteral("Velmora updates itself the next time you close it."), 400, 12.5,
                              palette.preset.textMuted),
                   1);
    card->content()->addLayout(row);
    layout.addWidget(card);
    return true;
  }
  // Past this line the phase is ready and has an offer, so the dereference below is valid.
  if (kind != UpdatePhase::Kind::ready || !state.phase.offer()) return false;
  const UpdateOffer& offer = *state.phase.offer();
  auto* card = new UpdateCard;
  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  header->addWidget(updateIcon(icons::import, 15, accent));
  header->addWidget(updateText(QStringLiteral("A new version of Velmora is out"), 600, 13.5, palette.preset.text), 1);
  header->addWidget(new DismissUpdateButton([this] { controller().dismissUpdate(); }));
  card->content()->addLayout(header);
  card->content()->addWidget(
      updateText(QStringLiteral("%1 is ready to install. It takes a moment, and you come back to exactly where you are now.")
                     .arg(QString::fromStdString(offer.version)),
                 400, 12.5, palette.preset.textMuted));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addWidget(new UpdateDialogButton(QStringLiteral("Install now"), true, [this] { controller().installNow(); }));
  buttons->addWidget(
      new UpdateDialogButton(QStringLiteral("When I close Velmora"), false, [this] { controller().installOnClose(); }));
  // Takes up the spare width, so the two buttons stay together at the left.
  buttons->addStretch(1);
  card->content()->addLayout(buttons);
  // Copied for the click, which comes after this build; the reference to the offer is used only
  // while building.
  const QString notes = QString::fromStdString(offer.notesUrl);
  card->content()->addWidget(
      new UpdateLinkButton(QStringLiteral("See what's new"), false, [notes] { openUpdatePage(notes); }), 0, Qt::AlignLeft);
  layout.addWidget(card);
  return true;
}

}  // namespace velmora
