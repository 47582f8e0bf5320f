#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/update/update_controller.h"
#include "tests/fakes/test_keys.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::testing {

// What a controller would have started, and how often it asked the program to end. Starts of a
// program named in `failing` throw as a start that the system refuses.
struct RecordedStarts {
  std::vector<ProcessStart> starts;
  std::vector<std::string> failing;
  int exitRequests = 0;

  ProcessStarter starter() {
    return [this](const ProcessStart& start) {
      starts.push_back(start);
      for (const std::string& program : failing) {
        if (program == start.program) throw std::runtime_error("The system cannot find the file specified.");
      }
    };
  }
};

// The key that the scripted controller trusts, one for the whole test program.
inline const TestSigningKey& scriptedSigningKey() {
  static const auto* key = new TestSigningKey;
  return *key;
}

// A controller whose version check finds no service (a closed port on 127.0.0.1), so the state is
// only what the test sets; the gate too, which a real run takes from the check.
class ScriptedUpdateController : public UpdateController {
 public:
  explicit ScriptedUpdateController(RecordedStarts& recorded) : UpdateController(settingsFor(recorded)) {}

  void setGate(const VersionGate& gate) { setState({state().phase, gate}); }

 private:
  static UpdateSettings settingsFor(RecordedStarts& recorded) {
    UpdateSettings settings;
    settings.serviceBaseAddress = "https://127.0.0.1:1";
    settings.publicKey = scriptedSigningKey().publicKeyBase64();
    settings.platform = {"windows", std::string("C:\\Velmora\\Velmora.exe"), std::nullopt, 4711};
    settings.ownVersion = [] { return std::string("1.2.0"); };
    settings.startProcess = recorded.starter();
    settings.requestExit = [&recorded] { ++recorded.exitRequests; };
    return settings;
  }
};

// The offer of 1.3.0 with its own pages, and its plan for the process 4711.
inline UpdateOffer offerOf130() {
  return {"1.3.0", "https://velmora.example/get/1.3.0", "https://velmora.example/notes/1.3.0", std::nullopt};
}

inline InstallPlan planIn(const std::string& folder) {
  return {folder + "/velmora-update-4711.cmd",
          {"4711", folder + "/velmora-paket-x/Velmora Setup 1.3.0.exe", "C:\\Program Files\\Velmora\\Velmora.exe"},
          {Einbauart::installerStarten, folder, std::nullopt}};
}

}  // namespace velmora::testing

namespace velmora::testing {

// The phase ready with a package that the scripted controller verifies: its bytes lie at the
// plan's package path in the folder, and the offer carries their size and signature.
inline UpdatePhase verifiableReadyIn(const std::string& folder, const std::string& bytes = "MZ installer of 1.3.0") {
  InstallPlan plan = planIn(folder);
  std::filesystem::create_directories(std::filesystem::path(plan.arguments[1]).parent_path());
  std::filesystem::remove(plan.arguments[1]);  // never written through a link a test put there
  writeFile(plan.arguments[1], bytes);
  writeFile(plan.scriptPath, "prepared script");
  UpdateOffer offer = offerOf130();
  offer.package = UpdatePackage{"https://127.0.0.1:1/files/Velmora-1.3.0.exe", bytes.size(),
                                scriptedSigningKey().signBase64(bytes)};
  return UpdatePhase::ready(std::move(offer), std::move(plan));
}

}  // namespace velmora::testing
