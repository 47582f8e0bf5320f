#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testing {

// One space as the fake sync server keeps it: the records per entity, a version that every
// change raises, and the log of changes that pull, push and watch answer from. Tests play the
// other members by changing it, and read what clients pushed.
class FakeRemoteSpace {
 public:
  using Json = nlohmann::ordered_json;

  struct Change {
    std::int64_t version;
    std::string entity;
    std::string id;
    std::optional<Json> record;  // none: deleted
    int pushNumber = 0;          // the push that made it, 0 for a change by the test
  };

  explicit FakeRemoteSpace(std::string remoteId) : remoteId_(std::move(remoteId)) {}

  const std::string& remoteId() const { return remoteId_; }
  std::int64_t version() const { return version_; }
  // What GET /spaces lists for it; "id" is always the remote id.
  Json info = Json::object();

  // Another member stores or deletes a record: one new version each.
  void upsert(const std::string& entity, Json record);
  void remove(const std::string& entity, const std::string& id);

  std::optional<Json> record(const std::string& entity, const std::string& id) const;
  std::vector<std::string> ids(const std::string& entity) const;

  // Takes a push body: all its changes get one new version. Returns the push's number.
  int acceptPush(const Json& body);
  // The bodies of the pushes received, in order.
  const std::vector<Json>& pushes() const { return pushes_; }

  // The change batch since the version: the last change of each record, upserts before
  // deletes, entities in the order of their first change. Changes of the push `leaveOut`
  // are not in it (a server that does not echo a client's own push).
  Json batchSince(std::int64_t since, int leaveOut = 0) const;
  bool hasChangesSince(std::int64_t since) const { return version_ > since; }

  // Called after every change, so that held watches can be answered.
  std::function<void()> onChange;

 private:
  void record(Change change);

  std::string remoteId_;
  std::int64_t version_ = 0;
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, Json>>>> records_;
  std::vector<Change> log_;
  std::vector<Json> pushes_;
};

}  // namespace velmora::testing
