/*
 * Moves node images between the active team space on the sync server and the local store,
 * addressed by the SHA-256 in their reference. A download runs from its hook through
 * deliverNodeImage and downloadNodeImageWith to fetchNodeImage, which checks the hash before the
 * store sees any bytes; an upload goes from its hook straight to sendNodeImage. Both directions
 * first resolve the team space and the image id and stop quietly when either is missing. The hooks
 * do not wait for the tasks they start, so failures of the transfer end as log lines inside the
 * coroutines.
 */
#include "app/sync/images/node_image_sync.h"

#include <QCryptographicHash>
#include <QPointer>
#include <exception>

#include "app/model/canvas/image_reference.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/model/service/image_content_type.h"
#include "app/sync/images/server_download.h"
#include "app/sync/remote_path.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "app/model/service/sync_server_client.h"

namespace velmora {

namespace {

constexpr const char* kImageFetchFailed = "Bild konnte nicht geholt werden: ";

// toHex writes lower-case digits, so an id in upper case would not match even for the right bytes.
bool bytesMatchImageId(const QByteArray& bytes, const std::string& imageId) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString() == imageId;
}

// Fire and forget: the hooks' callers do not wait, and the task finishes on its own.
QCoro::Task<> deliverNodeImage(QCoro::Task<std::optional<QString>> download,
                               std::function<void(std::optional<QString>)> done) {
  std::optional<QString> file = co_await std::move(download);
  // An empty result is passed on too, so the caller learns that the download ended without a file.
  if (done) done(std::move(file));
}

}  // namespace

std::optional<std::string> imageIdOfReference(std::string_view reference) {
  const std::optional<std::string> fileName = imageReferenceFileName(reference);
  if (!fileName) return std::nullopt;
  // Cuts at the first dot: "ab12.png" gives "ab12". Without a dot, find gives npos and the whole
  // name is kept.
  return fileName->substr(0, fileName->find('.'));
}

// The reference is taken by value because the coroutine can outlive the caller's string. `sync` is
// a plain reference and is used only before the first co_await.
QCoro::Task<std::optional<QByteArray>> fetchNodeImage(SyncController& sync, std::string reference) {
  std::optional<QByteArray> none;
  const std::optional<std::string> remoteId = sync.activeTeamSpaceRemoteId();
  const std::optional<std::string> imageId = imageIdOfReference(reference);
  if (!remoteId || !imageId) co_return none;
  try {
    // Owned by the coroutine frame, so the client stays alive while the download is suspended.
    const std::unique_ptr<SyncServerClient> client = sync.newServerClient();
    std::optional<QByteArray> bytes = co_await downloadServerFile(
        *client, spacePath(*remoteId, "/bilder/" + encodePathSegment(*imageId)), "Bild konnte nicht geladen werden");
    if (!bytes) co_return none;
    if (!bytesMatchImageId(*bytes, *imageId)) {
      // Kept out of the cache: under that name it would stand for another picture.
      logInfo(std::string(kImageFetchFailed) + "Inhalt passt nicht zur Bild-ID " + *imageId);
      co_return none;
    }
    co_return bytes;
  } catch (const std::exception& error) {
    logInfo(kImageFetchFailed + logExcerpt(error.what()));
  }
  co_return none;
}

QCoro::Task<std::optional<QString>> downloadNodeImageWith(SyncController& sync, std::string reference,
                                                          StoreVerifiedImage store) {
  std::optional<QString> file;
  const std::optional<QByteArray> bytes = co_await fetchNodeImage(sync, reference);
  if (!bytes || !store) co_return file;
  try {
    // A store that throws leaves `file` empty, so the caller sees the same none as after a failed
    // fetch.
    file = store(reference, *bytes);
  } catch (const std::exception& error) {
    logInfo(kImageFetchFailed + logExcerpt(error.what()));
  }
  co_return file;
}

QCoro::Task<> sendNodeImage(SyncController& sync, std::string reference, QByteArray bytes) {
  const std::optional<std::string> remoteId = sync.activeTeamSpaceRemoteId();
  const std::optional<std::string> imageId = imageIdOfReference(reference);
  if (!remoteId || !imageId) co_return;
  try {
    const std::unique_ptr<SyncServerClient> client = sync.newServerClient();
    // JSON holds no raw bytes, so the image travels as Base64, four characters for three bytes:
    // 300 KB become 400 KB of text.
    JsonObject body{{"id", *imageId}, {"typ", imageContentType(reference)}, {"data", bytes.toBase64().toStdString()}};
    const JsonObject answer = co_await client->postJson(spacePath(*remoteId, "/bilder"), std::move(body));
    // An answer without a text id counts as a failed upload; the throw lands in the catch below
    // and becomes a log line.
    if (!answer.contains("id") || !answer.at("id").is_string()) throw std::runtime_error("Antwort ohne id");
  } catch (const std::exception& error) {
    logInfo("Bild konnte nicht hochgeladen werden: " + logExcerpt(error.what()));
  }
}

// The container is captured by reference and must outlive the hook. `store` is copied for each
// call, as one hook serves many downloads.
NodeImageDownloadHook nodeImageDownloadHook(StateContainer& container, StoreVerifiedImage store) {
  return [&container, store = std::move(store)](const std::string& reference,
                                                std::function<void(std::optional<QString>)> done) {
    SyncController& sync = container.notifier(syncControllerProvider);
    static_cast<void>(deliverNodeImage(downloadNodeImageWith(sync, reference, store), std::move(done)));
  };
}

NodeImageUploadHook nodeImageUploadHook(StateContainer& container) {
  return [&container](const std::string& reference, const QByteArray& bytes) {
    // The by-value parameters of sendNodeImage keep their own copies, so the caller's arguments
    // may go once the hook returns.
    static_cast<void>(sendNodeImage(container.notifier(syncControllerProvider), reference, bytes));
  };
}

}  // namespace velmora
