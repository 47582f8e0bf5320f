// New events of the week plan.
#include "app/api/api_router.h"
#include "app/api/body_keys.h"
#include "app/api/build_api_router.h"
#include "app/api/route_support.h"
#include "app/model/weekplan/events/events_provider.h"

namespace velmora {

// The handler keeps a reference to the container, so the container must outlive the router.
void addEventRoutes(ApiRouter& router, StateContainer& container) {
  // The date may carry a time of day, which stays in the stored value; the answer names no id.
  router.post("/events", [&container](const RouteCall& call) {
    // Every key is read before any check, so a wrong type in an optional key raises
    // ApiHandlerError even when title or date is missing.
    const nlohmann::ordered_json body = readJsonBody(call.request);
    std::optional<std::string> title = textKey(body, "title");
    const std::optional<std::string> dateText = textKey(body, "date");
    std::optional<std::string> description = textKey(body, "description");
    std::optional<std::string> startTime = textKey(body, "startTime");
    std::optional<std::string> endTime = textKey(body, "endTime");
    std::string category = textKey(body, "category").value_or("personal");
    const std::int64_t colorIndex = wholeNumberKey(body, "colorIndex").value_or(0);
    const bool isAllDay = flagKey(body, "isAllDay").value_or(false);
    const bool isPinned = flagKey(body, "isPinned").value_or(false);
    const std::optional<std::int64_t> pinnedWeekday = wholeNumberKey(body, "pinnedWeekday");
    // Absent and null both count as missing here. This answer and the one for the date come before
    // the viewer check, so a viewer with an incomplete body gets 400 and not the refusal.
    if (!title || !dateText) return jsonError(kBadRequest, "title and date required");
    const std::optional<DateTime> date = parseApiDate(*dateText);
    if (!date) return jsonError(kBadRequest, "date must be ISO 8601");
    if (auto refused = refusalForViewer(container)) return *refused;

    // The request has a single date, so it fills both startDate and endDate; the times travel
    // apart from it as text.
    const Event event(Event::Fields{.id = std::string(),
                                    .title = *title,
                                    .description = std::move(description),
                                    .startDate = *date,
                                    .endDate = *date,
                                    .startTime = std::move(startTime),
                                    .endTime = std::move(endTime),
                                    .category = std::move(category),
                                    .colorIndex = colorIndex,
                                    .isAllDay = isAllDay,
                                    .isPinned = isPinned,
                                    .pinnedWeekday = pinnedWeekday});
    container.notifier(eventsProvider).createEvent(event);
    // The title was copied into the event, not moved, so it is still whole for the answer.
    return jsonResponse({{"ok", true}, {"title", *title}});
  });
}

}  // namespace velmora
