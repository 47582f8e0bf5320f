#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "app/account/settings/profile/app_version_info.h"

class QAbstractButton;

namespace velmora {

class TextLinkButton;

// "Velmora <version> (<build>)" with the "What's new" link to the release notes; a blank line
// 14 px high while the version is missing.
class AboutLine : public QWidget {
  Q_OBJECT

 public:
  AboutLine(std::optional<AppVersionInfo> version, std::string serviceBaseAddress, QWidget* parent = nullptr);

  QString versionText() const;
  QAbstractButton* whatsNewLink() const;

 private:
  QWidget* versionLabel_ = nullptr;
  TextLinkButton* link_ = nullptr;
};

}  // namespace velmora
