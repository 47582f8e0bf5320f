/*
 * Runs an asynchronous loop that moves file paths from the native side into the open profile. A
 * pull asks for paths, appends the answer to held_, imports them and asks again until an answer
 * brings none; finish() then ends the loop and calls the waiting callbacks. Without an open
 * profile the loop stops and sets a flag, which lets the storage generation listener start a new
 * pull. busy_ keeps a second loop from starting.
 */
#include "app/library/open_file/open_file_channel_handler.h"

#include <QTimer>
#include <utility>
#include <stdexcept>

#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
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
    : container_(&container), messenger_(&messenger), goToRoute_(std::move(goToRoute)) {
  generationWatch_ = container.listen(storageGenerationProvider, [this](int) { profileOpened(); });
}

void OpenFileChannelHandler::profileOpened() {
  if (!waitingForProfile_ || !openProfileId()) return;
  // The generation rises inside the sign-in, before its holders and state are set: the import
  // waits for the end of that turn.
  QTimer::singleShot(0, &context_, [this] {
    // Checked again because a turn has passed: the profile may have closed, or an earlier timer
    // may already have started the pull.
    if (!waitingForProfile_ || !openProfileId()) return;
    waitingForProfile_ = false;
    pullOpenedFiles();
  });
}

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
  if (!openProfileId()) {
    // Stops before asking, so the native side keeps its paths until a profile is open.
    waitingForProfile_ = true;
    return finish();
  }
  engine::MethodChannel(*messenger_, kOpenFileChannel)
      .invokeMethod("takePendingFiles", nullptr, [this](const engine::MethodResult& result) {
        try {
          // Without a native side there is nothing to fetch, which is no failure.
          const bool nothingNative = result.kind() == engine::MethodResult::Kind::notImplemented;
          if (!nothingNative && !result.isSuccess()) throw std::runtime_error(result.error().message);
          const auto paths = nothingNative ? std::vector<std::string>{} : pathsOf(result.value());
          held_.insert(held_.end(), paths.begin(), paths.end());
          // held_ may still carry paths from an earlier pull, so an empty answer ends the loop
          // here only when nothing is left over.
          if (held_.empty()) return finish();
          // The profile closed while the answer came: the paths wait here for the next one.
          if (!openProfileId()) {
            waitingForProfile_ = true;
            return finish();
          }
          importHeld();
          // More files may have arrived during the import, so an answer with paths is followed by
          // another question; an empty one ends the loop.
          if (paths.empty()) return finish();
          takeNext();
        } catch (const std::exception& error) {
          // An exception from the logging must not skip finish(): busy_ would stay true and later
          // pulls would return at once.
          try {
            logError(kFailureLine, error);
          } catch (...) {
          }
          finish();
        }
      });
}

void OpenFileChannelHandler::importHeld() {
  const std::vector<std::string> paths = std::exchange(held_, {});
  const auto batch = readImportFiles(paths, nullptr);
  if (batch.empty()) return;
  const auto imported = importIntoFolder(*container_, batch, std::nullopt);
  if (imported.lastBrainstormId) container_->notifier(selectedBrainstormIdProvider).set(imported.lastBrainstormId);
  if (goToRoute_) goToRoute_("/brainstorm");
}

void OpenFileChannelHandler::finish() {
  // The state is reset before the callbacks run, so a callback that calls pullOpenedFiles starts a
  // new loop and can add to waiting_ without disturbing this iteration.
  busy_ = false;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& done : waiting) done();
}

void registerOpenFileChannel(OpenFileChannelHandler& handler) {
  // The handler is captured by reference and has to outlive this registration. The reply to
  // "filesOpened" goes out when the loop ends, or at once when one is already running.
  engine::MethodChannel(*handler.messenger_, kOpenFileChannel)
      .setMethodCallHandler([&handler](const engine::MethodCall& call, const engine::MethodReply& reply) {
        if (call.method != "filesOpened") return reply.success();
        handler.pullOpenedFiles([reply] { reply.success(); });
      });
  handler.pullOpenedFiles();
}

}  // namespace velmora
