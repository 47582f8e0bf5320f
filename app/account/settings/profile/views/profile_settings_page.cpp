/*
 * Builds the profile page as a list of sections from top to bottom and then connects its buttons.
 * Password change and account deletion go through one dialog that receives the matching controller
 * call as its operation. Joining a space, creating one and sending feedback are started through
 * functions taken from the hosted views, so this page needs nothing but their signature. Sign-out
 * closes the settings first and then calls the controller directly. The container is shared by all
 * of these and must outlive the page.
 */
#include "app/account/settings/profile/views/profile_settings_page.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <functional>

#include "app/account/auth/controller/auth_controller.h"
#include "app/account/settings/profile/app_version_info.h"
#include "app/account/settings/profile/views/about_line.h"
#include "app/account/settings/profile/views/account_dialog.h"
#include "app/account/settings/profile/views/profile_picture_button.h"
#include "app/ui/hosted/hosted_views.h"
#include "app/ui/settings/views/settings_button.h"
#include "app/ui/settings/views/settings_card.h"
#include "app/ui/settings/views/settings_divider.h"
#include "app/ui/settings/views/settings_page.h"
#include "app/ui/settings/views/settings_row.h"
#include "app/ui/settings/views/settings_scope.h"
#include "app/ui/settings/views/settings_section_block.h"
#include "app/data/providers/core_providers.h"
#include "app/model/service/service_settings.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/slot_label.h"

namespace velmora {
namespace {

const QColor kProfileDangerRed = QColor(0xEF, 0x44, 0x44);
const QMargins kProfileCardPadding(16, 14, 16, 14);

// The stretches above and below centre the two texts beside the picture. The picture is aligned to
// the top, so an error text that makes it taller extends downwards instead of shifting the avatar.
QWidget* identityCard(ProfilePictureButton* picture, const Account& account) {
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addStretch(1);
  texts->addWidget(new SlotLabel(QString::fromStdString(account.name()), themeFont(FontFace::body, 700, 15),
                                 slotColor(&ThemePreset::text)));
  texts->addWidget(new SlotLabel(QString::fromStdString(account.email()), themeFont(FontFace::body, 400, 12),
                                 slotColor(&ThemePreset::textMuted)));
  texts->addStretch(1);
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(14);
  row->addWidget(picture, 0, Qt::AlignTop);
  row->addLayout(texts, 1);
  return new SettingsCard(content, kProfileCardPadding);
}

QWidget* stackedRows(const QList<QWidget*>& rows) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  // The layout belongs to content, so adding a row also makes content its parent and owner.
  for (QWidget* row : rows) column->addWidget(row);
  return content;
}

}  // namespace

ProfileSettingsPage::ProfileSettingsPage(StateContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  QList<QWidget*> sections;
  // With no current account the identity card is left out and the page starts with the password
  // card.
  if (const std::optional<Account>& account = container.read(currentAccountProvider)) {
    picture_ = new ProfilePictureButton(container, *account);
    sections.append(identityCard(picture_, *account));
  }

  // The buttons are kept in members because they are placed in their rows here but connected at
  // the end of the constructor.
  changePassword_ = new SettingsButton(QStringLiteral("Change password"), icons::edit, SettingsButtonStyle::outline);
  signOut_ = new SettingsButton(QStringLiteral("Sign out"), icons::signOut, SettingsButtonStyle::outline);
  sections.append(new SettingsCard(
      stackedRows({new SettingsRow(QStringLiteral("Password"), QStringLiteral("Used to sign in to this profile."),
                                   changePassword_),
                   new SettingsDivider,
                   new SettingsRow(QStringLiteral("Sign out"), QStringLiteral("Your data stays on this computer."),
                                   signOut_)}),
      kProfileCardPadding));

  // The join and new-space dialogs have their entry here, beside the account they sync with.
  joinSpace_ = new SettingsButton(QStringLiteral("Join"), icons::members, SettingsButtonStyle::outline);
  newSpace_ = new SettingsButton(QStringLiteral("Create"), icons::space, SettingsButtonStyle::outline);
  sections.append(new SettingsSectionBlock(
      {.title = QStringLiteral("Team spaces")},
      new SettingsCard(
          stackedRows({new SettingsRow(QStringLiteral("Join a team space"),
                                       QStringLiteral("Paste the invite link you were sent."), joinSpace_),
                       new SettingsDivider,
                       new SettingsRow(QStringLiteral("New space"),
                                       QStringLiteral("Its own boards, brainstorms and week, on this computer."),
                                       newSpace_)}),
          kProfileCardPadding)));

  deleteAccount_ = new SettingsButton(QStringLiteral("Delete account"), icons::trash, SettingsButtonStyle::danger);
  // The border is the danger red at 35% opacity, while the section title uses it in full.
  QColor dangerBorder = kProfileDangerRed;
  dangerBorder.setAlphaF(0.35);
  sections.append(new SettingsSectionBlock(
      {.title = QStringLiteral("Danger zone"), .titleColor = kProfileDangerRed},
      new SettingsCard(new SettingsRow(QStringLiteral("Delete account"),
                                       QStringLiteral("Removes this profile and all its boards, brainstorms and "
                                                      "events. This can't be undone."),
                                       deleteAccount_),
                       kProfileCardPadding, dangerBorder)));

  write_ = new SettingsButton(QStringLiteral("Write"), icons::feedback, SettingsButtonStyle::outline);
  // A build text that cannot be split gives no version, and the about line then stays blank but
  // keeps its height.
  about_ = new AboutLine(ownVersionInfo(), container.read(serviceSettingsProvider).baseAddress);
  // The about line sits 18 px under the feedback card, closer than the page's own gap.
  auto* closing = new QWidget;
  // The page sees this column as a single section, so its own gap applies above the feedback block
  // and the 18 px apply only inside.
  auto* closingColumn = new QVBoxLayout(closing);
  closingColumn->setContentsMargins(0, 0, 0, 0);
  closingColumn->setSpacing(18);
  closingColumn->addWidget(new SettingsSectionBlock(
      {.title = QStringLiteral("Feedback")},
      new SettingsCard(new SettingsRow(QStringLiteral("Tell us how it's going"), QStringLiteral("Goes straight to us."),
                                       write_),
                       kProfileCardPadding)));
  closingColumn->addWidget(about_);
  sections.append(closing);

  // The sections appear in the order they were appended: identity, password and sign-out, team
  // spaces, danger zone, then feedback with the about line.
  page_ = new SettingsPage(QStringLiteral("Profile"), QStringLiteral("Who is signed in on this computer."), {},
                           sections);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page_);

  // The flag picks the operation: false changes the password, true deletes the account.
  connect(changePassword_, &QAbstractButton::clicked, this, [this] { openAccountDialog(false); });
  connect(deleteAccount_, &QAbstractButton::clicked, this, [this] { openAccountDialog(true); });
  connect(signOut_, &QAbstractButton::clicked, this, &ProfileSettingsPage::signOutFromSettings);
  const HostedViews& hosted = hostedViews(container_);
  // Each connection keeps its own copy of the function, so a click does not depend on the hosted
  // views object still holding it. An empty function leaves a button that does nothing when
  // clicked. The functions get this page as the widget to open from.
  const auto opens = [this](QAbstractButton* button, const std::function<void(QWidget*, StateContainer&)>& show) {
    connect(button, &QAbstractButton::clicked, this, [this, show] {
      if (show) show(this, container_);
    });
  };
  opens(joinSpace_, hosted.showJoinSpaceDialog);
  opens(newSpace_, hosted.showNewSpaceDialog);
  opens(write_, hosted.showFeedbackDialog);
}

void ProfileSettingsPage::openAccountDialog(bool deleting) {
  // The operations capture the container's address and not the page, so they do not rely on the
  // page still being there when they run. The controller is looked up at that moment, not when the
  // dialog opens.
  StateContainer* container = &container_;
  if (deleting) {
    // The dialog calls both kinds of operation with two strings; for a deletion the second is
    // empty and is ignored here. The controller's task goes back to the dialog, which awaits it
    // and shows a failure text.
    showAccountDialog(this, AccountDialog::Mode::deleteAccount, [container](std::string password, std::string) {
      return authController(*container).deleteCurrentAccount(std::move(password));
    });
    return;
  }
  // The arguments arrive in the order of the dialog's fields, current password before new one. The
  // repetition is compared inside the dialog and does not reach the controller.
  showAccountDialog(this, AccountDialog::Mode::changePassword,
                    [container](std::string current, std::string next) {
                      return authController(*container).changeAccountPassword(std::move(current), std::move(next));
                    });
}

void ProfileSettingsPage::signOutFromSettings() {
  // The dialog closes first, so nothing of it is left while the signed-in views go.
  if (const SettingsCloseAction close = settingsCloseAction(this)) close();
  // The task is dropped, so nothing here waits for the sign-out or reports how it ended.
  static_cast<void>(authController(container_).signOut());
}

}  // namespace velmora
