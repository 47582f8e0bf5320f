// Remote ids in request paths.
#include "app/sync/remote_path.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

TEST(RemotePathTest, ARemoteIdIsAlwaysOneSegment) {
  struct Case {
    const char* remoteId;
    const char* path;
  };
  const Case cases[] = {
      {"3f2a-B_9~", "/spaces/3f2a-B_9~/pull"},
      {"a/b", "/spaces/a%2Fb/pull"},
      {"x?token=1#y", "/spaces/x%3Ftoken%3D1%23y/pull"},
      {"v1.2", "/spaces/v1.2/pull"},
      {"50% off", "/spaces/50%25%20off/pull"},
      {"\xC3\xA4", "/spaces/%C3%A4/pull"},
  };
  for (const Case& c : cases) EXPECT_EQ(spacePath(c.remoteId, "/pull"), c.path) << c.remoteId;
  // Would be resolved away by URL parsers on either side.
  for (const char* dots : {"", ".", ".."}) EXPECT_THROW(spacePath(dots, "/pull"), std::invalid_argument) << dots;
}

}  // namespace
}  // namespace velmora
