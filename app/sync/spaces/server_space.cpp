/*
 * Cuts the invite code out of a link's text: "join/AB12 " gives "ab12".
 */
#include "app/sync/spaces/server_space.h"

#include <QString>

namespace velmora {

std::string inviteCodeOfLink(std::string_view link) {
  const QString trimmed = QString::fromUtf8(link.data(), static_cast<qsizetype>(link.size())).trimmed();
  return trimmed.section(QLatin1Char('/'), -1).toLower().toStdString();
}

}  // namespace velmora
