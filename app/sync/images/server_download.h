#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <optional>
#include <string>

namespace velmora {

class SyncServerClient;

// GETs a file of the sync server (an image, a profile picture) with the client's headers within
// the client's download limit, longer than a JSON request's: pictures may be large and the line
// slow. Its size is capped by the client's fileBytes: the download ends as soon as it passes
// them ("Server answer too large."). 404 gives none; 200 gives the body; any other
// status raises SyncServerError with `failureText` and the status, "(<status>)." added; no
// answer at all raises "Server not reachable.".
QCoro::Task<std::optional<QByteArray>> downloadServerFile(SyncServerClient& client, std::string path,
                                                          std::string failureText);

}  // namespace velmora
