/*
 * Builds a request for the address and gives it a TLS configuration of its own only when extra
 * certificates are passed.
 */
#include "app/update/check/service_request.h"

#include <QSslConfiguration>
#include <QUrl>

namespace velmora {

QNetworkRequest serviceRequest(const std::string& address, const QList<QSslCertificate>& extraTrust) {
  QNetworkRequest request(QUrl(QString::fromStdString(address)));
  if (!extraTrust.isEmpty()) {
    // A copy of the default, so the added certificates count for this request alone.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(extraTrust);
    request.setSslConfiguration(configuration);
  }
  return request;
}

}  // namespace velmora
