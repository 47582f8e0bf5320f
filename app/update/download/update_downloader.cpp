/*
 * Fetches an update package over HTTP into a new private folder, checks its length and signature,
 * and hands the file to the caller or deletes it. downloadUpdatePackage vets size and name before
 * any request, then waits on the reply while its signals feed a Transfer: headArrived creates the
 * file on status 200, drain writes the body. Once the reply has finished, the same two calls pick
 * up what is left; then the outcome is judged and the file is closed, read back and verified.
 * cleanUpdateLeftovers is separate and clears what earlier runs left in the temporary folder.
 */
#include "app/update/download/update_downloader.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/update/check/service_request.h"
#include "app/update/download/verify_update_signature.h"

namespace velmora {

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;
constexpr std::string_view kLeftoverPrefix = "velmora-update-";
constexpr std::string_view kPackageFolderPrefix = "velmora-paket-";

// The temporary folder may be shared with other users (/tmp); their folders are left alone.
bool ownedByThisUser(const std::string& path) {
#ifdef _WIN32
  static_cast<void>(path);
  return true;  // the temporary folder is the user's own
#else
  struct stat info {};
  // lstat looks at the entry itself, so a symbolic link is judged by its own owner and not its
  // target's; a failed call counts as not owned.
  return ::lstat(path.c_str(), &info) == 0 && info.st_uid == ::geteuid();
#endif
}

// Aborting finishes the reply at once, and the waiting download would resume inside the handler
// that is still running; the abort waits for the event loop instead.
void abortLater(QNetworkReply& reply) { QMetaObject::invokeMethod(&reply, &QNetworkReply::abort, Qt::QueuedConnection); }

std::string downloadLimitText(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// One transfer: the file is made once the head says 200, and every chunk is written as it comes.
class Transfer {
 public:
  Transfer(std::string temporaryFolder, std::string name, std::uint64_t announced)
      : temporaryFolder_(std::move(temporaryFolder)), name_(std::move(name)), announced_(announced) {}
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // Covers the early returns and exceptions of the download: unless keep() ran, the file and its
  // folder go when the coroutine's local is destroyed.
  ~Transfer() {
    if (!kept_) discard();
  }

  std::optional<int> status;
  bool headTimedOut = false;
  bool tooLong = false;
  std::optional<std::string> writeError;
  std::uint64_t total = 0;

  bool failed() const { return headTimedOut || tooLong || writeError || (status && *status != 200); }

  void headArrived(QNetworkReply& reply) {
    // Runs from two signals and once more after the reply has finished; only the first call that
    // finds a status acts, so the file is created once.
    if (status) return;
    const QVariant code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid()) return;
    status = code.toInt();
    if (*status != 200) {
      abortLater(reply);  // its body is of no use
      return;
    }
    try {
      createFile();
    } catch (const std::exception& error) {
      // Kept as text instead of thrown on, since this can run inside a Qt signal handler, which an
      // exception must not leave; downloadUpdatePackage logs it later.
      writeError = error.what();
      abortLater(reply);
    }
  }

  void drain(QNetworkReply& reply) {
    if (failed() || !file_) return;
    while (reply.bytesAvailable() > 0) {
      const QByteArray chunk = reply.read(std::min<qint64>(reply.bytesAvailable(), kChunkBytes));
      // Checked before the write, so the file never grows past the announced size: with 100
      // announced and 90 written, a chunk of 10 still fits, while one of 11 sets tooLong and none
      // of it is written.
      if (total + static_cast<std::uint64_t>(chunk.size()) > announced_) {
        tooLong = true;
        abortLater(reply);
        return;
      }
      total += static_cast<std::uint64_t>(chunk.size());
      if (file_->write(chunk) != chunk.size()) {
        writeError = "Could not write " + path() + ": " + file_->errorString().toStdString();
        abortLater(reply);
        return;
      }
    }
  }

  // Closes the file; false with writeError set when its last bytes did not reach the disk.
  bool close() {
    if (!file_) return false;
    const bool flushed = file_->flush();
    file_->close();
    if (!flushed) writeError = "Could not write " + path() + ": " + file_->errorString().toStdString();
    return flushed;
  }

  // Hands file and folder over to the caller, who must delete them from then on; call it only
  // after close() and a passed signature check.
  PackageFile keep() {
    kept_ = true;
    return {path(), folder_};
  }

  std::string path() const { return joinPath(folder_, name_); }

 private:
  void createFile() {
    // A folder of our own, 0700, that outlives this run: an install on close runs after it.
    const std::string pattern = joinPath(temporaryFolder_, std::string(kPackageFolderPrefix) + "XXXXXX");
    QTemporaryDir folder(QString::fromStdString(pattern));
    if (!folder.isValid()) throw std::runtime_error("Could not make a folder: " + folder.errorString().toStdString());
    // From here on discard() has to remove the folder, so folder_ is set before the file is
    // opened: if the open fails, the destructor still finds the folder to delete.
    folder.setAutoRemove(false);
    folder_ = QDir::toNativeSeparators(folder.path()).toStdString();
    file_ = std::make_unique<QFile>(QString::fromStdString(path()));
    if (!file_->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      throw std::runtime_error("Could not create " + path() + ": " + file_->errorString().toStdString());
    }
  }

  void discard() {
    // Windows does not delete a file that is still open here, so it is closed first.
    if (file_) file_->close();
    if (!folder_.empty()) deletePackageQuietly({path(), folder_});
  }

  std::string temporaryFolder_;
  std::string name_;
  std::uint64_t announced_;
  std::string folder_;
  std::unique_ptr<QFile> file_;
  bool kept_ = false;
};

}  // namespace

bool isPlainPackageName(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..", and with no slash or backslash in the
  // allowed set the name cannot lead out of the package folder.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

void deleteQuietly(const std::string& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

void deletePackageQuietly(const PackageFile& package) {
  deleteQuietly(package.path);
  std::error_code ignored;
  if (std::filesystem::is_empty(package.folder, ignored)) std::filesystem::remove(package.folder, ignored);
}

bool isPackageFolderName(std::string_view name) {
  // The prefix has 14 characters, so only names of exactly 20 pass; the last six stand where
  // createFile's pattern has its X's.
  if (!name.starts_with(kPackageFolderPrefix) || name.size() != kPackageFolderPrefix.size() + 6) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPackageFolderPrefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void cleanUpdateLeftovers(const std::string& temporaryFolder) {
  try {
    std::error_code error;
    // The error_code forms keep an unreadable folder from throwing; the first error of the walk
    // ends it, while a failed removal goes into ignored and the walk goes on.
    for (std::filesystem::directory_iterator entry(temporaryFolder, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      std::error_code ignored;
      const std::filesystem::file_type type = entry->symlink_status(ignored).type();
      if (name.starts_with(kLeftoverPrefix)) {
        if (type != std::filesystem::file_type::directory) std::filesystem::remove(entry->path(), ignored);
      } else if (isPackageFolderName(name) && type == std::filesystem::file_type::directory &&
                 ownedByThisUser(entry->path().string())) {
        // A package of an earlier run that was never installed; a link of that name is not ours
        // to follow, and neither is another user's folder.
        std::filesystem::remove_all(entry->path(), ignored);
      }
    }
  } catch (...) {
  }
}

UpdateDownloader::UpdateDownloader(std::string temporaryFolder, std::string publicKey,
                                   std::chrono::milliseconds headTimeLimit,
                                   QList<QSslCertificate> trustedCertificates)
    : temporaryFolder_(std::move(temporaryFolder)),
      publicKey_(std::move(publicKey)),
      headTimeLimit_(headTimeLimit),
      trustedCertificates_(std::move(trustedCertificates)),
      http_(std::make_unique<QNetworkAccessManager>()) {
  // A redirect is a status other than 200, not a second place to fetch the package from.
  http_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

UpdateDownloader::~UpdateDownloader() = default;

QCoro::Task<std::optional<PackageFile>> downloadUpdatePackage(UpdateDownloader& downloader,
                                                              const UpdatePackage& package) {
  try {
    if (package.size > UpdateDownloader::kMaxPackageBytes) {
      logInfo("Update-Paket zu gross: " + std::to_string(package.size) + " Bytes");
      co_return std::nullopt;
    }
    // The last segment as it stands in the address: anything encoded in it is no plain name.
    const QString path = QUrl(QString::fromStdString(package.url)).path(QUrl::FullyEncoded);
    // The path leaves out query and fragment: "/files/app-2.exe?x=1" gives "app-2.exe".
    // "my%20app.exe" keeps its percent sign and is refused, and an address ending in a slash gives
    // an empty name, which is refused too.
    const std::string name = path.mid(path.lastIndexOf('/') + 1).toStdString();
    if (!isPlainPackageName(name)) {
      logInfo("Update-Download fehlgeschlagen: no plain file name in " + logExcerpt(package.url));
      co_return std::nullopt;
    }
    const std::string signature = package.signature;
    const std::string publicKey = downloader.publicKey();
    const std::chrono::milliseconds headTimeLimit = downloader.headTimeLimit();

    Transfer transfer(downloader.temporaryFolder(), name, package.size);
    QNetworkReply* reply = downloader.http().get(serviceRequest(package.url, downloader.trustedCertificates()));
    // The reply belongs to the network manager and is deleted along with it; the guard shows after
    // the wait whether that happened.
    QPointer<QNetworkReply> guard(reply);
    // Qt keeps no more than this unread, so the body never piles up in memory.
    reply->setReadBufferSize(4 * kChunkBytes);
    QTimer headDeadline;
    headDeadline.setSingleShot(true);
    headDeadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&headDeadline, &QTimer::timeout, reply, [&transfer, reply] {
      transfer.headTimedOut = true;
      reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&transfer, &headDeadline, reply] {
      headDeadline.stop();
      transfer.headArrived(*reply);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&transfer, &headDeadline, reply] {
      headDeadline.stop();
      transfer.headArrived(*reply);
      transfer.drain(*reply);
    });
    headDeadline.start(headTimeLimit);

    co_await reply;
    if (guard.isNull()) co_return std::nullopt;  // the downloader went, and its replies with it
    headDeadline.stop();
    // The handlers refer to locals of this frame, so they are cut off before it ends. deleteLater
    // leaves the reply usable below, because no further wait follows and it is deleted only once
    // control is back in the event loop.
    reply->disconnect();
    reply->deleteLater();
    // The last bytes may not have been handled by a readyRead yet, so head and body are looked at
    // once more before the outcome is judged.
    transfer.headArrived(*reply);
    transfer.drain(*reply);

    // The order of these checks matters: a timeout also leaves the status empty and would
    // otherwise be logged as a general network error.
    if (transfer.headTimedOut) {
      logInfo("Update-Download fehlgeschlagen: no answer within " + downloadLimitText(headTimeLimit));
      co_return std::nullopt;
    }
    if (!transfer.status) {
      logInfo("Update-Download fehlgeschlagen: " + reply->errorString().toStdString());
      co_return std::nullopt;
    }
    if (*transfer.status != 200) {
      logInfo("Update-Download: Status " + std::to_string(*transfer.status));
      co_return std::nullopt;
    }
    if (transfer.tooLong) {
      logInfo("Update-Download laenger als angekuendigt");
      co_return std::nullopt;
    }
    // Needed before the file is read back below: until the flush, bytes may still sit in QFile's
    // buffer.
    if (!transfer.writeError) transfer.close();
    if (transfer.writeError) {
      logInfo("Update-Download fehlgeschlagen: " + *transfer.writeError);
      co_return std::nullopt;
    }
    // drain never lets total pass the announced size, so only too few bytes are left to check for,
    // as after a connection lost midway.
    if (transfer.total < package.size) {
      logInfo("Update-Download abgebrochen: " + std::to_string(transfer.total) + " von " +
              std::to_string(package.size));
      co_return std::nullopt;
    }

    QFile written(QString::fromStdString(transfer.path()));
    if (!written.open(QIODevice::ReadOnly)) {
      throw std::runtime_error("Could not read " + transfer.path() + ": " + written.errorString().toStdString());
    }
    const QByteArray bytes = written.readAll();
    written.close();
    if (!verifyUpdateSignature(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                               signature, publicKey)) {
      logInfo("Signatur des Updates stimmt nicht - verworfen");
      co_return std::nullopt;
    }
    logInfo("Update geladen und geprueft: " + name);
    co_return transfer.keep();
  } catch (const std::exception& error) {
    logInfo(std::string("Update-Download fehlgeschlagen: ") + error.what());
  } catch (...) {
    logInfo("Update-Download fehlgeschlagen: unknown error");
  }
  co_return std::nullopt;
}

}  // namespace velmora
