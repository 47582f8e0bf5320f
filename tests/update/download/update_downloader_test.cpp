// The package download from a local HTTPS service into a temporary folder of the test's own.
#include "app/update/download/update_downloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "app/platform/log_file.h"
#include "tests/update/support/local_update_service.h"
#include "tests/fakes/fake_usage_server.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using testing::entriesOf;
using testing::FakeUpdateService;

constexpr const char* kPackagePath = "/files/Velmora-1.3.0.exe";

// Bytes enough for several chunks.
QByteArray installerBytes() {
  QByteArray bytes(300'001, '\0');
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

class UpdateDownloaderTest : public testing::TempDataFolderTest, protected testing::LocalUpdateService {
 protected:
  UpdateDownloaderTest() {
    openLogFile(dataFolder.path());
  }

  UpdatePackage packageOf(const QByteArray& signedBytes, std::uint64_t announced, const std::string& path = kPackagePath) {
    return {service.address() + path, announced, signer.signBase64(signedBytes.toStdString())};
  }
  std::optional<PackageFile> download(const UpdatePackage& package, std::chrono::milliseconds headLimit = 5s) {
    UpdateDownloader downloader(temporaryFolder, signer.publicKeyBase64(), headLimit, {certificate.certificate});
    return QCoro::waitFor(downloadUpdatePackage(downloader, package));
  }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
  std::string newLines(const std::string& before) const { return log().substr(before.size()); }

};

TEST_F(UpdateDownloaderTest, AVerifiedPackageLandsInAPrivateFolderAndAPlantedFileIsLeftAlone) {
  const QByteArray bytes = installerBytes();
  const std::string planted = temporaryFolder + "/Velmora-1.3.0.exe";
  testing::writeFile(planted, "planted");
  service.answer(kPackagePath, {200, bytes});

  const std::optional<PackageFile> file = download(packageOf(bytes, bytes.size()));

  ASSERT_TRUE(file);
  EXPECT_EQ(testing::readFile(file->path), bytes.toStdString());
  EXPECT_EQ(std::filesystem::path(file->path).parent_path().string(), file->folder);
  EXPECT_EQ(std::filesystem::path(file->folder).parent_path().string(), temporaryFolder);
  struct stat info {};
  ASSERT_EQ(::stat(file->folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700);
  EXPECT_EQ(testing::readFile(planted), "planted");
  EXPECT_THAT(log(), HasSubstr("  INFO  Update geladen und geprueft: Velmora-1.3.0.exe\r\n"));
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].path, kPackagePath);
}

TEST_F(UpdateDownloaderTest, AFailedDownloadLogsItsReasonAndLeavesNothingBehind) {
  const QByteArray bytes = installerBytes();
  QByteArray changed = bytes;
  changed[1000] = static_cast<char>(changed[1000] ^ 0x20);
  struct Case {
    const char* what;
    FakeUpdateService::Answer answer;
    std::string line;
  };
  const Case cases[] = {
      {"one byte more than announced", {200, bytes + "x"}, "Update-Download laenger als angekuendigt"},
      {"one byte less than announced", {200, bytes.left(bytes.size() - 1)}, "Update-Download abgebrochen: 300000 von 300001"},
      {"nothing at all", {200, ""}, "Update-Download abgebrochen: 0 von 300001"},
      {"a changed byte", {200, changed}, "Signatur des Updates stimmt nicht - verworfen"},
      {"not found", {404, "gone"}, "Update-Download: Status 404"},
      {"a redirect", {302, ""}, "Update-Download: Status 302"},
  };
  for (const Case& c : cases) {
    service.answer(kPackagePath, c.answer);
    const std::string before = log();
    EXPECT_EQ(download(packageOf(bytes, bytes.size())), std::nullopt) << c.what;
    EXPECT_THAT(newLines(before), HasSubstr("  INFO  " + c.line + "\r\n")) << c.what;
    EXPECT_THAT(entriesOf(temporaryFolder), IsEmpty()) << c.what;
  }
}

TEST_F(UpdateDownloaderTest, TheServerDoesNotChooseWhereThePackageLands) {
  const QByteArray bytes = installerBytes();
  const std::vector<std::string> paths = {"/files/..",     "/files/.x",        "/files/a&b.exe",
                                          "/files/",       "/files/%2e%2e",    "/files/a%2Fb.exe",
                                          "/files/" + std::string(101, 'a')};
  for (const std::string& path : paths) {
    service.answer(path, {200, bytes});
    const std::string before = log();
    EXPECT_EQ(download(packageOf(bytes, bytes.size(), path)), std::nullopt) << path;
    EXPECT_THAT(newLines(before), HasSubstr("  INFO  Update-Download fehlgeschlagen: no plain file name in ")) << path;
  }
  EXPECT_THAT(service.requests(), IsEmpty());
  EXPECT_THAT(entriesOf(temporaryFolder), IsEmpty());
}

TEST_F(UpdateDownloaderTest, TheSizeCapIsACheckOfTheAnnouncedSize) {
  service.answer(kPackagePath, {200, "short"});
  EXPECT_EQ(download(packageOf("short", 209'715'201)), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("  INFO  Update-Paket zu gross: 209715201 Bytes\r\n"));
  EXPECT_THAT(service.requests(), IsEmpty());

  EXPECT_EQ(download(packageOf("short", 209'715'200)), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("  INFO  Update-Download abgebrochen: 5 von 209715200\r\n"));
  EXPECT_EQ(service.requests().size(), 1u);
}

TEST_F(UpdateDownloaderTest, OnlyTheHeadHasATimeLimit) {
  const QByteArray bytes = installerBytes();
  service.answer(kPackagePath, {200, bytes, FakeUpdateService::Delivery::nothing});
  EXPECT_EQ(download(packageOf(bytes, bytes.size()), 200ms), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("  INFO  Update-Download fehlgeschlagen: no answer within 200 ms\r\n"));

  // The head in time, the body long after the limit. The limit leaves room for a slow TLS
  // handshake (a sanitizer build on a busy machine takes longer than 200 ms for it); the body
  // is still held for twice the limit.
  constexpr std::chrono::milliseconds headLimit = 1500ms;
  service.answer(kPackagePath, {200, bytes, FakeUpdateService::Delivery::headOnly});
  UpdateDownloader downloader(temporaryFolder, signer.publicKeyBase64(), headLimit, {certificate.certificate});
  std::optional<std::optional<PackageFile>> result;
  auto run = [&]() -> QCoro::Task<> { result = co_await downloadUpdatePackage(downloader, packageOf(bytes, bytes.size())); };
  auto task = run();
  ASSERT_TRUE(service.waitForRequests(2));
  QTest::qWait(static_cast<int>(2 * headLimit.count()));
  service.releaseHeld();
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
  EXPECT_TRUE(result->has_value());
}

TEST_F(UpdateDownloaderTest, AServiceThatCannotBeReachedIsAFailedDownload) {
  const std::string address = testing::refusingAddress();
  const UpdatePackage package{"https" + address.substr(4) + kPackagePath, 5, signer.signBase64("bytes")};
  EXPECT_EQ(download(package), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("  INFO  Update-Download fehlgeschlagen: Connection refused\r\n"));
}

TEST_F(UpdateDownloaderTest, LeftoverScriptsGoAndFoldersStay) {
  for (const char* name : {"velmora-update-4711.cmd", "velmora-update-4711.cmd.vbs", "other.txt"}) {
    testing::writeFile(temporaryFolder + "/" + name, "x");
  }
  std::filesystem::create_directory(temporaryFolder + "/velmora-update-folder");
  std::filesystem::create_directory(temporaryFolder + "/kept");
  std::filesystem::create_directory_symlink(temporaryFolder + "/kept", temporaryFolder + "/velmora-update-link");

  cleanUpdateLeftovers(temporaryFolder);
  EXPECT_THAT(entriesOf(temporaryFolder), UnorderedElementsAre("other.txt", "velmora-update-folder", "kept"));
  cleanUpdateLeftovers(temporaryFolder + "/missing");  // nothing to list: nothing happens
}

TEST_F(UpdateDownloaderTest, PackageFoldersOfEarlierRunsGoButNotALinkOrAnotherName) {
  namespace fs = std::filesystem;
  const std::string old = temporaryFolder + "/velmora-paket-Ab12Cd";
  fs::create_directory(old);
  testing::writeFile(old + "/Velmora-1.3.0.exe", "MZ old package");
  fs::create_directory(old + "/inner");
  // A link of a package folder's name, to a folder that is not the updater's.
  const std::string foreign = dataFolder.file("foreign");
  fs::create_directory(foreign);
  testing::writeFile(foreign + "/keep.txt", "keep");
  fs::create_directory_symlink(foreign, temporaryFolder + "/velmora-paket-Link01");
  // Inside a package folder, a link to elsewhere is removed as a link, never followed.
  fs::create_symlink(foreign + "/keep.txt", old + "/inner/link");
  for (const char* name : {"velmora-paket-abc", "velmora-paket-toolong", "velmora-paket-ab.12c"}) {
    fs::create_directory(temporaryFolder + "/" + name);
  }
  testing::writeFile(temporaryFolder + "/velmora-paket-file01", "a file of that name");

  cleanUpdateLeftovers(temporaryFolder);

  EXPECT_THAT(entriesOf(temporaryFolder),
              UnorderedElementsAre("velmora-paket-Link01", "velmora-paket-abc", "velmora-paket-toolong",
                                   "velmora-paket-ab.12c", "velmora-paket-file01"));
  EXPECT_EQ(testing::readFile(foreign + "/keep.txt"), "keep");
  EXPECT_TRUE(fs::is_symlink(temporaryFolder + "/velmora-paket-Link01"));
}

TEST_F(UpdateDownloaderTest, AnotherUsersPackageFolderStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const std::string theirs = temporaryFolder + "/velmora-paket-Other1";
  std::filesystem::create_directory(theirs);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  cleanUpdateLeftovers(temporaryFolder);
  EXPECT_TRUE(std::filesystem::exists(theirs));
}

}  // namespace
}  // namespace velmora
