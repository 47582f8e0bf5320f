#include "app/api/route_support.h"

#include <QByteArray>

#include "app/api/body_keys.h"
#include "app/data/providers/derived_providers.h"

namespace velmora {

nlohmann::ordered_json readJsonBody(const ApiRequest& request) {
  const QByteArray body = request.body;
  return parseJsonBody(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
}

std::optional<ApiResponse> refusalForViewer(StateContainer& container) {
  if (container.read(canEditProvider)) return std::nullopt;
  return jsonError(kForbidden, "read-only space");
}

std::optional<DateTime> parseApiDate(std::string_view text) {
  const std::optional<DateTime> parsed = DateTime::parse(text);
  if (!parsed) return std::nullopt;
  return parsed->toLocal();
}

std::string localIsoText(const DateTime& time) { return time.toLocal().toIsoString(); }

}  // namespace velmora
