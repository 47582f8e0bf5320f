#include "app/update/check/update_package.h"

#include <QString>
#include <QUrl>

#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/update/check/json_text.h"

namespace velmora {

namespace {

// A JSON integer above 0: 1.0 is a real number and does not count.
std::optional<std::uint64_t> positiveWholeNumberOf(const nlohmann::ordered_json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  if (found->is_number_unsigned()) {
    const auto number = found->get<std::uint64_t>();
    return number > 0 ? std::optional(number) : std::nullopt;
  }
  const auto number = found->get<std::int64_t>();
  return number > 0 ? std::optional(static_cast<std::uint64_t>(number)) : std::nullopt;
}

// Why the address may not bring a package, or none when it is https on the service's host.
std::optional<std::string> packageAddressRefusal(const std::string& url, const std::string& serviceBaseAddress) {
  const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  const QString serviceHost = QUrl(QString::fromStdString(serviceBaseAddress)).host();
  if (!address.isValid() || address.host().isEmpty() || address.host() != serviceHost) {
    return "Update-Paket mit fremder Adresse abgelehnt: ";
  }
  // On the service's own host all the same: without https anyone on the way could swap it.
  if (address.scheme() != "https") return "Update-Paket ohne https abgelehnt: ";
  return std::nullopt;
}

}  // namespace

std::optional<UpdatePackage> parseUpdatePackage(const nlohmann::ordered_json& value,
                                                const std::string& serviceBaseAddress) {
  if (!value.is_object()) return std::nullopt;
  std::optional<std::string> url = nonEmptyTextOf(value, "url");
  const std::optional<std::uint64_t> size = positiveWholeNumberOf(value, "groesse");
  std::optional<std::string> signature = nonEmptyTextOf(value, "ed25519");
  if (!url || !size || !signature) return std::nullopt;
  if (const std::optional<std::string> refusal = packageAddressRefusal(*url, serviceBaseAddress)) {
    logInfo(*refusal + logExcerpt(*url));
    return std::nullopt;
  }
  return UpdatePackage{std::move(*url), *size, std::move(*signature)};
}

}  // namespace velmora
