/*
 * Builds the JSON body of a feedback message and posts it through the sync server client, turning
 * an exception into a log line and false.
 */
#include "app/update/feedback/send_feedback.h"

#include <exception>

#include "app/platform/log_file.h"

namespace velmora {

JsonObject feedbackRequestBody(const std::string& text, bool mayReply, const std::string& version) {
  JsonObject body = JsonObject::object();
  body["text"] = text;
  body["reply"] = mayReply;
  body["version"] = version;
  body["platform"] = "windows";
  return body;
}

// version and text are taken by value and live in the coroutine; client is only referenced and
// must stay alive until the task is done.
QCoro::Task<bool> sendFeedback(SyncServerClient& client, bool mayReply, std::string version, std::string text) {
  try {
    co_await client.postJson("/feedback", feedbackRequestBody(text, mayReply, version));
    co_return true;
  } catch (const std::exception& error) {
    logInfo(std::string("Rueckmeldung nicht angekommen: ") + error.what());
  } catch (...) {
    logInfo("Rueckmeldung nicht angekommen: unknown error");
  }
  co_return false;
}

}  // namespace velmora
