#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <string>

namespace velmora {

// A GET request to the update service with no headers of the program's own. The extra
// certificates are trusted besides the system's; only tests pass any, for a local service.
QNetworkRequest serviceRequest(const std::string& address, const QList<QSslCertificate>& extraTrust);

}  // namespace velmora
