// What the interfaces between features answer in a container that no link filled.
#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <string>

#include "app/core/state_container.h"
#include "app/model/interfaces/avatar_images.h"
#include "app/model/interfaces/file_chooser.h"
#include "app/model/interfaces/node_image_transfer.h"
#include "app/model/presence/presence_sender.h"
#include "app/model/session/local_api_switch.h"
#include "app/model/session/profile_connector.h"
#include "app/model/session/server_session.h"
#include "app/platform/log_file.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Every action a user could start answers as not available, none throws, and each interface
// says so in the log once, however often it is used.
TEST(UnlinkedInterfaces, AnswerAsNotAvailableAndWarnOnceEach) {
  testing::TempDataFolder dataFolder;
  openLogFile(dataFolder.path());
  StateContainer container;
  int answeredNone = 0;  // the picture and image lookups answer at once, with no file
  auto none = [&](std::optional<QString> file) { answeredNone += file ? 0 : 1; };
  for (int use = 0; use < 2; ++use) {
    presenceSender(container).sendCursor(PresencePoint{.x = 1, .y = 2}, std::nullopt);
    localApiSwitch(container).applySetting();
    EXPECT_EQ(serverSession(container).keys().token, std::nullopt);
    EXPECT_NE(testing::waitForTask(serverSession(container).uploadOwnAvatar({}, "image/png")), std::nullopt);
    EXPECT_NE(testing::waitForTask(profileConnector(container).connectProfile("secret")), std::nullopt);
    EXPECT_EQ(fileChooser(container).chooseSaveFile(nullptr, "Export", "a.velmora", "*.velmora"), std::nullopt);
    EXPECT_TRUE(fileChooser(container).chooseOpenFiles(nullptr, "Import", "*.velmora").empty());
    avatarImages(container)->loadServerPicture("u1", QString(64, 'a'), none);
    nodeImageTransfer(container).download("bild:" + std::string(64, 'a') + ".png", none);
  }
  EXPECT_EQ(answeredNone, 4);

  const std::string log = testing::readFile(dataFolder.file("velmora.log"));
  for (const char* name : {"PresenceSender", "LocalApiSwitch", "ServerSession", "ProfileConnector", "FileChooser",
                           "AvatarImages", "NodeImageTransfer"}) {
    EXPECT_EQ(occurrences(log, std::string("  WARN  ") + name + ":"), 1u) << name;
  }
}

}  // namespace
}  // namespace velmora
