#include "app/library/open_file/open_file_channel_handler.h"

#include <stdexcept>

#include "app/data/providers/selection_providers.h"
#include "app/library/transfer/import_into_folder.h"
#include "app/library/transfer/import_reader.h"
#include "app/platform/log_file.h"
#include "engine/method_channel.h"

namespace velmora {
namespace {

constexpr const char* kFailureLine = "Import einer .velmora-Datei fehlgeschlagen";

std::vector<std::string> pathsOf(const nlohmann::json& value) {
  std::vector<std::string> paths;
  if (value.is_null()) return paths;
  if (!value.is_array()) throw std::runtime_error("takePendingFiles answered no list");
  for (const auto& path : value) {
    if (!path.is_string()) throw std::runtime_error("takePendingFiles answered a path that is no text");
    paths.push_back(path.get<std::string>());
  }
  return paths;
}

}  // namespace

OpenFileChannelHandler::OpenFileChannelHandler(StateContainer& container, engine::BinaryMessenger& messenger,
                                               GoToRoute goToRoute)
    : container_(&container), messenger_(&messenger), goToRoute_(std::move(goToRoute)) {}

void OpenFileChannelHandler::pullOpenedFiles(std::function<void()> done) {
  if (busy_) {
    if (done) done();
    return;
  }
  busy_ = true;
  if (done) waiting_.push_back(std::move(done));
  takeNext();
}

void OpenFileChannelHandler::takeNext() {
  engine::MethodChannel(*messenger_, kOpenFileChannel)
      .invokeMethod("takePendingFiles", nullptr, [this](const engine::MethodResult& result) {
        try {
          // Without a native side there is nothing to fetch, which is no failure.
          if (result.kind() == engine::MethodResult::Kind::notImplemented) return finish();
          if (!result.isSuccess()) throw std::runtime_error(result.error().message);
          const auto paths = pathsOf(result.value());
          if (paths.empty()) return finish();
          const auto batch = readImportFiles(paths, nullptr);
          if (!batch.empty()) {
            const auto imported = importIntoFolder(*container_, batch, std::nullopt);
            if (imported.lastBrainstormId) {
              container_->notifier(selectedBrainstormIdProvider).set(imported.lastBrainstormId);
            }
            if (goToRoute_) goToRoute_("/brainstorm");
          }
          takeNext();
        } catch (const std::exception& error) {
          try {
            logError(kFailureLine, error);
          } catch (...) {
          }
          finish();
        }
      });
}

void OpenFileChannelHandler::finish() {
  busy_ = false;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& done : waiting) done();
}

void registerOpenFileChannel(OpenFileChannelHandler& handler) {
  engine::MethodChannel(*handler.messenger_, kOpenFileChannel)
      .setMethodCallHandler([&handler](const engine::MethodCall& call, const engine::MethodReply& reply) {
        if (call.method != "filesOpened") return reply.success();
        handler.pullOpenedFiles([reply] { reply.success(); });
      });
  handler.pullOpenedFiles();
}

}  // namespace velmora
