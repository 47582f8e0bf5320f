#include <memory>
#include <optional>
#include <string>

#include "app/model/interfaces/unlinked_interface.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/session/profile_connector.h"
#include "app/model/session/server_session.h"

namespace velmora {

namespace {

class UnlinkedServerSession final : public ServerSession {
 public:
  SessionKeys keys() const override {
    warning_.warnOnce();
    return {};
  }
  Subscription listen(std::function<void()>) override {
    warning_.warnOnce();
    return {};
  }
  void adoptSession(const std::string&, const std::string&, const std::string&) override { warning_.warnOnce(); }
  void disconnect() override { warning_.warnOnce(); }
  // Its requests fail as a server that cannot be reached.
  std::unique_ptr<SyncServerClient> newServerClient() const override {
    warning_.warnOnce();
    return std::make_unique<SyncServerClient>(std::string(), std::nullopt);
  }
  // The refusal is the coroutine's own result, not an exception; both arguments are ignored.
  QCoro::Task<std::optional<std::string>> uploadOwnAvatar(QByteArray, std::string) override {
    warning_.warnOnce();
    co_return std::string("There is no sync server session.");
  }

 private:
  // Mutable because the const methods keys and newServerClient also call warnOnce on it.
  mutable UnlinkedWarning warning_{"ServerSession"};
};

class UnlinkedProfileConnector final : public ProfileConnector {
 public:
  QCoro::Task<std::optional<std::string>> connectProfile(std::string) override {
    warning_.warnOnce();
    co_return std::string("Signing in is not available.");
  }

 private:
  UnlinkedWarning warning_{"ProfileConnector"};
};

}  // namespace

std::shared_ptr<ServerSession> unlinkedServerSession(Ref&) { return std::make_shared<UnlinkedServerSession>(); }

std::shared_ptr<ProfileConnector> unlinkedProfileConnector(Ref&) { return std::make_shared<UnlinkedProfileConnector>(); }

}  // namespace velmora
