#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/update/update_controller.h"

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
