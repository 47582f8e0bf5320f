/*
 * Builds the two page addresses from the service's base address at each call and hands addresses
 * to the external link opener, dropping its result.
 */
#include "app/update/views/update_pages.h"

#include "app/platform/service_address.h"
#include "app/ui/widgets/external_link.h"

namespace velmora {

QString downloadPageUrl() { return QString::fromStdString(serviceBaseAddress()) + QStringLiteral("/downloads.php"); }

QString notesPageUrl() { return QString::fromStdString(serviceBaseAddress()) + QStringLiteral("/changelog.php"); }

void openUpdatePage(const QString& url) { static_cast<void>(openExternalLink(url)); }

}  // namespace velmora
