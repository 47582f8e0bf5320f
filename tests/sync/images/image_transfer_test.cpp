// Node images and profile pictures through the fake sync server, on a real temporary profile:
// what is fetched, what is refused before any request, and what reaches the caches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <string>
#include <vector>

#include "app/data/providers/spaces_notifier.h"
#include "app/data/records/space.h"
#include "app/sync/images/avatar_cache.h"
#include "app/sync/images/node_image_sync.h"
#include "tests/sync/signed_in_sync_fixture.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::waitForTask;

// Runs image downloads, uploads and avatar lookups against a fake server and compares what was
// requested, stored and logged. enterTeamSpace puts a space with a remote id in place before the
// session starts, and the tests that expect node image traffic run it first. fetch and avatar wait
// for their coroutine to finish, so the server's request list and the log can be read right after
// them. The server's reply to a method and path can be replaced between calls, which lets one test
// walk through several answers in turn.
const QByteArray kPicture("\x89PNG fake picture bytes", 23);

// toHex writes lower-case digits, 64 of them for SHA-256. That is the form isServerAvatarHash
// accepts, and the near misses in the tests differ from it by length or case.
std::string sha256Hex(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

class ImageTransferTest : public testing::SignedInSyncTest {
 protected:
  static constexpr const char* kRemote = "r 1/x";  // percent-encoded as one segment on the wire
  // Members are initialised in the order they are declared, so hash has to stay above reference
  // and imagePath, which are built from it.
  const std::string hash = sha256Hex(kPicture);
  const std::string reference = "bild:" + hash + ".png";
  // Holds the decoded path, with the blank and the slash of the remote id as they are. Replies are
  // registered and requests looked up by this form; the encoded form shows in rawPath.
  const std::string imagePath = "/sync/spaces/r 1/x/bilder/" + hash;

  // A team space with a remote id that the server lists, made current, and the session.
  void enterTeamSpace() {
    server.space(kRemote);
    // The local id "team" and the remote id differ on purpose: the current space is chosen by the
    // local one, while the controller reports the remote one.
    spacesBox().put(Space({.id = "team", .name = "Team", .createdAt = DateTime::now(), .members = {},
                           .remoteId = std::string(kRemote)}));
    uiStateBox()->putValue(kCurrentSpaceIdKey, store::Value(std::string("team")));
    startWithSession();
    // An ASSERT leaves just the function it stands in, so after a failure here the calling test
    // still runs on.
    ASSERT_EQ(controller().activeTeamSpaceRemoteId(), kRemote);
  }
  std::optional<QByteArray> fetch(const std::string& ref) { return waitForTask(fetchNodeImage(controller(), ref)); }
  std::optional<QString> avatar(const std::string& userId, const std::string& value) {
    return waitForTask(avatarFor(controller(), userId, value));
  }
  // Looks for "/bilder" in the path, so downloads and uploads both count and other sync traffic
  // does not.
  std::size_t imageRequests() const {
    std::size_t count = 0;
    for (const auto& request : server.requests()) count += request.path.find("/bilder") != std::string::npos;
    return count;
  }
};

TEST_F(ImageTransferTest, ADownloadGivesOnlyBytesThatHashToTheImageId) {
  enterTeamSpace();
  struct Row {
    const char* what;
    int status;
    QByteArray body;
    bool stored;
    std::optional<std::string> logged;  // none: no image line in the log
  };
  // A 404 is an ordinary answer and leaves no image line, whereas a 500, a wrong content and an
  // oversized body are each logged. The last body is one byte over kFileBytes, the smallest size
  // that is refused.
  const Row rows[] = {
      {"the image", 200, kPicture, true, std::nullopt},
      {"other bytes", 200, QByteArray("not the picture"), false, "Bild konnte nicht geholt werden: Inhalt passt nicht"},
      {"missing", 404, QByteArray(R"({"error":"Not found"})"), false, std::nullopt},
      {"server fault", 500, QByteArray(R"({"error":"x"})"), false,
       "Bild konnte nicht geholt werden: Bild konnte nicht geladen werden (500)."},
      {"too large", 200, QByteArray(kFileBytes + 1, 'x'), false, "Bild konnte nicht geholt werden: Server answer too large."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The log grows from row to row. Remembering its length lets each row judge just the lines it
    // added itself.
    const std::string logBefore = log();
    server.on("GET", imagePath) = {.status = row.status, .body = row.body.toStdString(), .contentType = "image/png"};
    std::vector<QByteArray> stored;
    // Writes nothing to disk. It records the bytes it is handed, so an empty vector shows that the
    // content was turned down before the store step.
    const StoreVerifiedImage store = [&](const std::string& ref, const QByteArray& bytes) {
      EXPECT_EQ(ref, reference);
      stored.push_back(bytes);
      return std::optional<QString>("/cache/" + QString::fromStdString(hash) + ".png");
    };
    const std::optional<QString> file = waitForTask(downloadNodeImageWith(controller(), reference, store));
    EXPECT_EQ(file.has_value(), row.stored);
    EXPECT_EQ(stored.size(), row.stored ? 1u : 0u);
    if (row.stored) {
      EXPECT_EQ(stored[0], kPicture);
    }
    const std::string added = log().substr(logBefore.size());
    if (row.logged) {
      EXPECT_THAT(added, HasSubstr(*row.logged));
    } else {
      EXPECT_THAT(added, Not(HasSubstr("Bild")));
    }
  }
  const auto requests = server.requestsTo(imagePath);
  // One request per row also shows that a failed download is not tried again by itself.
  ASSERT_EQ(requests.size(), std::size(rows));
  // "r 1/x" becomes r%201%2Fx. With the slash left bare, the id would split into two path
  // segments.
  EXPECT_EQ(requests[0].rawPath, "/sync/spaces/r%201%2Fx/bilder/" + hash);
  EXPECT_EQ(requests[0].header("authorization"), std::string("Bearer ") + kSessionToken);
}

TEST_F(ImageTransferTest, ForeignReferencesAndThePersonalSpaceNeverReachTheServer) {
  startWithSession();
  EXPECT_EQ(fetch(reference), std::nullopt) << "personal space";
  // The wrapper turns sendNodeImage into a task with a result for waitForTask. The closure lives
  // until the end of this statement, so keep the call and the wait together: a task stored first
  // and awaited later would use captures that are gone.
  waitForTask([&]() -> QCoro::Task<bool> {
    co_await sendNodeImage(controller(), reference, kPicture);
    co_return true;
  }());
  EXPECT_EQ(imageRequests(), 0u);

  // The same reference was refused above because of the space. From here on the space has a remote
  // id, so a refusal comes from the reference itself.
  enterTeamSpace();
  std::string upper = hash;
  upper[0] = 'A';
  // Each value breaks the form in one way: a path instead of a hash, an upper-case digit, no file
  // ending, extra path parts behind the hash, and a plain local path.
  for (const std::string& foreign : {std::string("bild:../x.png"), "bild:" + upper + ".png", "bild:" + hash,
                                     "bild:" + hash + "./../a", "/home/ada/" + hash + ".png"}) {
    EXPECT_EQ(fetch(foreign), std::nullopt) << foreign;
  }
  EXPECT_EQ(imageRequests(), 0u);
}

TEST_F(ImageTransferTest, AnUploadSendsIdTypeAndDataAndOnlyLogsAFailure) {
  enterTeamSpace();
  const std::string uploadPath = "/sync/spaces/r 1/x/bilder";
  server.on("POST", uploadPath).body = R"({"id":"x"})";
  const std::string jpeg = "bild:" + hash + ".jpeg";
  waitForTask([&]() -> QCoro::Task<bool> {
    co_await sendNodeImage(controller(), jpeg, kPicture);
    co_return true;
  }());
  ASSERT_EQ(server.requestsTo(uploadPath).size(), 1u);
  const Json body = Json::parse(server.requestsTo(uploadPath)[0].body);
  // ordered_json compares members in sequence, so this pins the order id, typ, data as well as the
  // values. The type comes from the reference's ending, here .jpeg.
  EXPECT_EQ(body, Json({{"id", hash}, {"typ", "image/jpeg"}, {"data", kPicture.toBase64().toStdString()}}));

  server.on("POST", uploadPath) = {.status = 500, .body = R"({"error":"Disk full"})"};
  // The hook hands back nothing to wait on, so the test polls the log until the failure appears
  // with the server's own error text.
  nodeImageUploadHook(container)(reference, kPicture);
  ASSERT_TRUE(waitFor([&] { return log().find("Bild konnte nicht hochgeladen werden: Disk full") != std::string::npos; }));
  EXPECT_TRUE(controller().state().token) << "an upload's refusal ends no session";
}

TEST_F(ImageTransferTest, TheDownloadHookHandsTheStoredFileToItsCaller) {
  enterTeamSpace();
  server.on("GET", imagePath) = {.status = 200, .body = kPicture.toStdString(), .contentType = "image/png"};
  // The outer optional tells whether the callback ran, the inner one what it delivered. With a
  // single optional, a failed download would look like one still under way.
  std::optional<std::optional<QString>> delivered;
  const NodeImageDownloadHook hook = nodeImageDownloadHook(
      container, [](const std::string&, const QByteArray&) { return std::optional<QString>("stored.png"); });
  hook(reference, [&](std::optional<QString> file) { delivered = file; });
  ASSERT_TRUE(waitFor([&] { return delivered.has_value(); }));
  EXPECT_EQ(*delivered, QString("stored.png"));
}

TEST_F(ImageTransferTest, AvatarValuesThatAreNoServerHashAreNeverFetched) {
  startWithSession();
  const std::string valid(64, 'c');
  // "../" plus 61 digits makes 64 characters, so the length alone does not give this value away;
  // its characters do.
  for (const std::string& value : {std::string(63, 'c'), std::string(65, 'c'), std::string(64, 'C'),
                                   "../" + std::string(61, 'c'), std::string("https://example.org/a.png"), std::string()}) {
    EXPECT_FALSE(isServerAvatarHash(value)) << value;
    EXPECT_EQ(avatar("u1", value), std::nullopt) << value;
  }
  EXPECT_TRUE(isServerAvatarHash(valid));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ImageTransferTest, AnAvatarIsCachedOwnerOnlyByItsHashAndShownFromTheCacheWithoutASession) {
  const std::string value = sha256Hex(kPicture);
  const std::string path = "/sync/users/u 7/avatar";
  EXPECT_EQ(avatar("u 7", value), std::nullopt) << "no session, nothing cached";
  EXPECT_TRUE(server.requests().empty());

  startWithSession();
  server.on("GET", path) = {.status = 404, .body = ""};
  EXPECT_EQ(avatar("u 7", value), std::nullopt);
  // Reads the whole log, so this check has to come before the 503 step, which leaves a
  // "Profilbild" line behind.
  EXPECT_THAT(log(), Not(HasSubstr("Profilbild")));
  server.on("GET", path) = {.status = 503, .body = R"({"error":"busy"})"};
  EXPECT_EQ(avatar("u 7", value), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("Profilbild konnte nicht geholt werden: Profilbild konnte nicht geladen werden (503)."));
  // A file left by a failed fetch would be found by the next lookup and shown as the picture.
  EXPECT_FALSE(QFileInfo::exists(QDir(avatarCacheFolder()).filePath(QString::fromStdString(value))));

  // Other bytes than the hash names are no picture of this member.
  server.on("GET", path) = {.status = 200, .body = "other bytes", .contentType = "image/png"};
  EXPECT_EQ(avatar("u 7", value), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("Profilbild konnte nicht geholt werden: Inhalt passt nicht zum Hash " + value));
  EXPECT_FALSE(QFileInfo::exists(QDir(avatarCacheFolder()).filePath(QString::fromStdString(value))));

  server.on("GET", path) = {.status = 200, .body = kPicture.toStdString(), .contentType = "image/png"};
  // The same value has failed three times by now, and the lookup still asks the server again:
  // failures are not remembered.
  const std::optional<QString> file = avatar("u 7", value);
  ASSERT_TRUE(file);
  EXPECT_EQ(QFileInfo(*file).fileName().toStdString(), value);
  EXPECT_TRUE(file->startsWith(QString::fromStdString(dataFolder.path())));
  QFile stored(*file);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll(), kPicture);
  EXPECT_EQ(server.requestsTo(path).back().rawPath, "/sync/users/u%207/avatar");
#ifndef _WIN32
  EXPECT_EQ(QFileInfo(*file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
  EXPECT_EQ(QFileInfo(avatarCacheFolder()).permissions() & (QFileDevice::ExeOther | QFileDevice::ReadOther), 0);
#endif

  const std::size_t requests = server.requests().size();
  controller().disconnect();
  // Another user id gets the same file, because the cache goes by the hash and not by the member.
  EXPECT_EQ(avatar("someone else", value), file) << "cached pictures need no session";
  EXPECT_EQ(server.requests().size(), requests);
}

TEST_F(ImageTransferTest, AnAvatarUploadRefreshesTheSpacesSoTheNewPictureShows) {
  startWithSession();
  EXPECT_EQ(waitForTask(controller().uploadOwnAvatar(kPicture, "image/png")), std::nullopt);
  ASSERT_EQ(server.requestsTo("/sync/me/avatar").size(), 1u);
  // The upload is the one step after the session start, so this single listing request is the
  // refresh that follows it.
  EXPECT_EQ(server.requestsTo("/sync/spaces").size(), 1u);
}

}  // namespace
}  // namespace velmora
