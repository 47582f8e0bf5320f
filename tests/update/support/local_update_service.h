#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fakes/fake_update_service.h"
#include "tests/fakes/test_keys.h"
#include "tests/support/scoped_environment.h"

namespace velmora::testing {

// What the update tests share: a temporary folder that TMPDIR points at, a signing key pair, and
// a local HTTPS update service with a certificate that only the updater's clients are told to trust.
struct LocalUpdateService {
  LocalUpdateService() { environment.set("TMPDIR", temporaryFolder); }

  QTemporaryDir temporaryRoot;
  std::string temporaryFolder = temporaryRoot.path().toStdString();
  ScopedEnvironment environment;
  TestSigningKey signer;
  TestCertificate certificate = makeLocalCertificate();
  FakeUpdateService service{certificate};
};

// The names in a folder, in no particular order.
inline std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace velmora::testing
