#pragma once

#include <QCoroTask>
#include <string>

#include "app/model/service/sync_server_client.h"

namespace velmora {

// The body of a feedback request, members in the order the server expects. "platform" is the
// wire value the server has always been sent.
JsonObject feedbackRequestBody(const std::string& text, bool mayReply, const std::string& version);

// Posts the feedback to "/feedback". True for any answer the client accepts; any failure is
// logged and gives false. Never throws.
QCoro::Task<bool> sendFeedback(SyncServerClient& client, bool mayReply, std::string version, std::string text);

}  // namespace velmora
