#include "app/library/open_file/open_file_channel_handler.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "engine/engine_core.h"
#include "engine/method_channel.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

std::string brainstormFile(const std::string& name) {
  // The name goes in unescaped, so it must not hold quotes or backslashes.
  return R"({"format":"velmora.brainstorm","brainstorm":{"name":")" + name + R"("}})";
}

class OpenFileChannelTest : public testing::ProfileTest {
 protected:
  // The native side as the handler needs it: it keeps paths and hands them over once.
  void installNativeSide() {
    engine::MethodChannel(bus.hostSide(), kOpenFileChannel)
        .setMethodCallHandler([this](const engine::MethodCall& call, const engine::MethodReply& reply) {
          if (call.method != "takePendingFiles") return reply.notImplemented();
          ++takes;
          auto paths = std::move(pending);
          // A moved-from vector has no guaranteed content; clearing it makes sure the next pull
          // finds nothing.
          pending.clear();
          // No paths are reported as null, not as an empty list.
          reply.success(paths.empty() ? nlohmann::json(nullptr) : nlohmann::json(paths));
        });
  }

  void filesOpened() {
    // Any reply counts, whatever it holds: the tests only need to know that the call was answered.
    engine::MethodChannel(bus.hostSide(), kOpenFileChannel).invokeMethod("filesOpened", nullptr, [this](auto&) {
      ++answers;
    });
  }

  std::string file(const std::string& name, const std::string& content) {
    const auto path = dataFolder.file(name);
    testing::writeFile(path, content);
    return path;
  }

  // The handler in each test is a local that refers to the bus and the container, so it is
  // destroyed before these members.
  engine::MessageBus bus;
  StateContainer container;
  std::vector<std::string> pending;
  std::vector<std::string> routes;
  int takes = 0;
  int answers = 0;
};

TEST_F(OpenFileChannelTest, TwoCallsInQuickSuccessionRunOneLoopThatImportsEveryPath) {
  installNativeSide();
  OpenFileChannelHandler handler(container, bus.appSide(), [this](const std::string& to) { routes.push_back(to); });
  registerOpenFileChannel(handler);
  // Registering already starts a pull. It has to end before pending is filled, or it could take
  // the paths itself and upset the counts below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.busy(); }, 5000));
  EXPECT_EQ(takes, 1) << "the first pull finds nothing";

  pending = {file("one.json", brainstormFile("One")), file("broken.json", "{"), file("two.json", brainstormFile("Two"))};
  filesOpened();
  filesOpened();
  // Waiting for both answers as well keeps the check from passing while the handler is idle
  // because the calls have not reached it yet.
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2 && !handler.busy(); }, 5000));

  EXPECT_EQ(takes, 3) << "one loop: the paths, then an empty answer";
  std::vector<std::string> names;
  for (const auto& brainstorm : container.read(brainstormsProvider)) names.push_back(brainstorm.name());
  // The file holding only "{" is skipped and does not stop the one after it.
  EXPECT_EQ(names.size(), 2u);
  const auto selected = container.read(selectedBrainstormIdProvider);
  ASSERT_TRUE(selected);
  // The selected brainstorm is looked up by id, so the check does not depend on list order; the
  // last file imported is the selected one.
  for (const auto& brainstorm : container.read(brainstormsProvider)) {
    if (brainstorm.id() == *selected) {
      EXPECT_EQ(brainstorm.name(), "Two");
    }
  }
  // Two imports still lead to a single page change.
  EXPECT_EQ(routes, std::vector<std::string>{"/brainstorm"});
}

TEST_F(OpenFileChannelTest, OnlyUnreadableFilesChangeNoPageAndWithoutANativeSideNothingHappens) {
  OpenFileChannelHandler handler(container, bus.appSide(), [this](const std::string& to) { routes.push_back(to); });
  registerOpenFileChannel(handler);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.busy(); }, 5000));
  EXPECT_TRUE(container.read(brainstormsProvider).empty());

  installNativeSide();
  // Valid JSON, but its format is not the brainstorm one, so nothing is imported.
  pending = {file("foreign.json", R"({"format":"other"})")};
  filesOpened();
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 1 && !handler.busy(); }, 5000));
  // The pull at registration had no native side to reach and was not counted: these two are the
  // one that took the path and the one that got null.
  EXPECT_EQ(takes, 2) << "the loop asks again after a pull that imported nothing";
  EXPECT_TRUE(routes.empty());
  EXPECT_TRUE(container.read(brainstormsProvider).empty());
}

TEST_F(OpenFileChannelTest, PathsReportedBeforeAProfileIsOpenWaitForTheFirstOne) {
  closeProfileStorage();  // the program's start: nothing is signed in yet
  installNativeSide();
  pending = {file("early.json", brainstormFile("Early"))};
  OpenFileChannelHandler handler(container, bus.appSide(), [this](const std::string& to) { routes.push_back(to); });
  registerOpenFileChannel(handler);
  filesOpened();
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 1 && !handler.busy(); }, 5000));
  EXPECT_EQ(takes, 0) << "the paths stay with the native side";
  EXPECT_EQ(pending.size(), 1u);

  // A sign-in opens the profile and raises the generation.
  openProfileStorage(kProfile);
  // The generation is raised after the storage is open, so whatever reacts to the change finds a
  // profile to import into. No second filesOpened is needed.
  container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return container.read(brainstormsProvider).size() == 1u && !handler.busy(); }, 5000));
  EXPECT_EQ(container.read(brainstormsProvider).at(0).name(), "Early");
  EXPECT_EQ(routes, std::vector<std::string>{"/brainstorm"});

  // Signed out again, a file opened now waits for the next profile in the same way.
  closeProfileStorage();
  pending = {file("late.json", brainstormFile("Late"))};
  filesOpened();
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2 && !handler.busy(); }, 5000));
  // The call was answered, yet the path was not taken.
  EXPECT_EQ(pending.size(), 1u);
  openProfileStorage(kProfile);
  container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  // No new call is sent here, so the list itself shows when the import is done. It reaches 2
  // because the same profile is opened again and still holds "Early".
  ASSERT_TRUE(QTest::qWaitFor([&] { return container.read(brainstormsProvider).size() == 2u && !handler.busy(); }, 5000));
}

}  // namespace
}  // namespace velmora
