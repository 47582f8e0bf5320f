/*
 * Resolves an avatar hash to a picture file on disk, cheapest source first: the form of the hash
 * is checked, then the cache folder, and only then is the server asked. Downloaded bytes are
 * stored only when their SHA-256 equals the hash, so an entry never goes stale: another picture
 * has another name. loadAvatarImage starts this without waiting for it, and deliverAvatar hands
 * the result to the callback.
 */
#include "app/sync/images/avatar_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/platform/data_folder.h"
#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/platform/own_file.h"
#include "app/sync/images/server_download.h"
#include "app/sync/remote_path.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "app/model/service/sync_server_client.h"

namespace velmora {

namespace {

// A SHA-256 digest has 32 bytes, written as two hex digits each.
constexpr std::size_t kAvatarHashLength = 64;

// Written whole or not at all, readable by the owner only, and never through a link.
void writeAvatarFile(const QString& file, const QByteArray& bytes) {
  createFolders(avatarCacheFolder().toStdString());
  try {
    writeOwnFileWhole(file.toStdString(), {bytes.constData(), static_cast<std::size_t>(bytes.size())});
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string("Datei nicht schreibbar: ") + error.what());
  }
}

// Both parameters are taken by value, so they live in the coroutine frame until the lookup has
// ended. An empty callback is skipped.
QCoro::Task<> deliverAvatar(QCoro::Task<std::optional<QString>> lookup, std::function<void(std::optional<QString>)> done) {
  std::optional<QString> file = co_await std::move(lookup);
  if (done) done(std::move(file));
}

}  // namespace

QString avatarCacheFolder() {
  return QDir(QString::fromStdString(resolveSupportFolder())).filePath(QStringLiteral("avatare"));
}

bool isServerAvatarHash(std::string_view value) {
  // Upper-case digits are refused: toHex() writes lower case, so such a hash could never equal
  // that of a download.
  return value.size() == kAvatarHashLength &&
         std::all_of(value.begin(), value.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

QCoro::Task<std::optional<QString>> avatarFor(SyncController& sync, std::string userId, std::string hash) {
  std::optional<QString> file;
  if (!isServerAvatarHash(hash)) co_return file;
  const QString cached = QDir(avatarCacheFolder()).filePath(QString::fromStdString(hash));
  if (isOwnRegularFile(cached.toStdString())) {
    file = cached;
    co_return file;
  }
  if (!sync.state().token) co_return file;
  try {
    // Held in the coroutine frame, so the client outlives the download that refers to it.
    const std::unique_ptr<SyncServerClient> client = sync.newServerClient();
    const std::optional<QByteArray> bytes = co_await downloadServerFile(
        *client, "/users/" + encodePathSegment(userId) + "/avatar", "Profilbild konnte nicht geladen werden");
    if (!bytes) co_return file;
    // Cached under its hash, the picture must be the one the hash names.
    if (QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex().toStdString() != hash) {
      logInfo("Profilbild konnte nicht geholt werden: Inhalt passt nicht zum Hash " + hash);
      co_return file;
    }
    // Another view may have fetched the same picture meanwhile.
    if (!isOwnRegularFile(cached.toStdString())) writeAvatarFile(cached, *bytes);
    // Set only after the write went through, so a failed write ends in the catch below and gives
    // none.
    file = cached;
  } catch (const std::exception& error) {
    logInfo("Profilbild konnte nicht geholt werden: " + logExcerpt(error.what()));
  }
  co_return file;
}

void loadAvatarImage(StateContainer& container, const QString& userId, const QString& hash,
                     std::function<void(std::optional<QString>)> done) {
  SyncController& sync = container.notifier(syncControllerProvider);
  // The task starts at once and runs on after its handle is dropped. For a cached picture nothing
  // suspends, so the callback can run before this function returns.
  static_cast<void>(deliverAvatar(avatarFor(sync, userId.toStdString(), hash.toStdString()), std::move(done)));
}

}  // namespace velmora
