/*
 * Shows a centred row with the version text and a link that opens the changelog page, or just an
 * empty widget of fixed height.
 */
#include "app/account/settings/profile/views/about_line.h"

#include <QHBoxLayout>

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/external_link.h"
#include "app/ui/widgets/slot_label.h"
#include "app/ui/widgets/text_link_button.h"

namespace velmora {

AboutLine::AboutLine(std::optional<AppVersionInfo> version, std::string serviceBaseAddress, QWidget* parent)
    : QWidget(parent) {
  // The early return leaves versionLabel_ and link_ null, so versionText() gives an empty string
  // and whatsNewLink() gives null; callers must check the link.
  if (!version) {
    setFixedHeight(14);
    return;
  }
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addStretch(1);
  versionLabel_ = new SlotLabel(QStringLiteral("Velmora %1 (%2)")
                                    .arg(QString::fromStdString(version->version),
                                         QString::fromStdString(version->buildNumber)),
                                themeFont(FontFace::body, 400, 11), slotColor(&ThemePreset::textMuted));
  row->addWidget(versionLabel_);
  link_ = new TextLinkButton(QStringLiteral("What's new"), true);
  link_->setCursor(Qt::PointingHandCursor);
  row->addWidget(link_);
  row->addStretch(1);
  const QString changelog = QString::fromStdString(serviceBaseAddress) + QStringLiteral("/changelog.php");
  // The address is captured by value, because the constructor's parameters are gone when a click
  // arrives.
  connect(link_, &QAbstractButton::clicked, this, [changelog] { static_cast<void>(openExternalLink(changelog)); });
}

QString AboutLine::versionText() const {
  // A cast of null gives null, so the blank line needs no case of its own.
  const auto* label = qobject_cast<const SlotLabel*>(versionLabel_);
  return label ? label->text() : QString();
}

QAbstractButton* AboutLine::whatsNewLink() const { return link_; }

}  // namespace velmora
