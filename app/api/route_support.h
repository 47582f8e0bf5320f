#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/api/api_request.h"
#include "app/api/api_response.h"
#include "app/data/records/date_time.h"

namespace velmora {

class StateContainer;

inline constexpr int kBadRequest = 400;
inline constexpr int kForbidden = 403;
inline constexpr int kNotFound = 404;

// The request's body as a JSON object (see parseJsonBody).
nlohmann::ordered_json readJsonBody(const ApiRequest& request);

// 403 {"error":"read-only space"} when the user is a viewer in the current space or in the
// space that owns the record changed (none: no stored record names one), else none. A change
// to a team space's record must be refused there even with another space current, as the next
// sync pass would push it. Routes ask it before their first change, so a refused change is
// never answered as done.
std::optional<ApiResponse> refusalForViewer(StateContainer& container,
                                            const std::optional<std::string>& owningSpaceId = std::nullopt);

// The space of a stored record ("personal" for a record without one); none for an id that
// names no record. A node belongs to its brainstorm's space.
std::optional<std::string> spaceOfBoard(StateContainer& container, std::string_view boardId);
std::optional<std::string> spaceOfBrainstorm(StateContainer& container, std::string_view brainstormId);
std::optional<std::string> spaceOfNode(StateContainer& container, std::string_view nodeId);
std::optional<std::string> spaceOfFolder(StateContainer& container, std::string_view folderId);

// A name that counts as not given: none or the empty text. Blanks are a name.
inline bool isMissingName(const std::optional<std::string>& name) { return !name || name->empty(); }

// An ISO 8601 date, or date and time with an optional zone, as the local date-time it names;
// none for text that does not parse.
std::optional<DateTime> parseApiDate(std::string_view text);

// "createdAt" values: the stored time as local ISO text without a zone.
std::string localIsoText(const DateTime& time);

}  // namespace velmora
