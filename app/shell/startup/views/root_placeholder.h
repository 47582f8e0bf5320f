#pragma once

#include "app/ui/widgets/startup_skeleton.h"
#include "app/update/gate/version_gate.h"

namespace velmora {

// The root of the application until the root view with its gates takes its place: the start-up
// outline, holding the start gate that the start evaluated for that view.
class RootPlaceholder : public StartupSkeleton {
  Q_OBJECT

 public:
  explicit RootPlaceholder(VersionGate startGate, QWidget* parent = nullptr);

  const VersionGate& startGate() const { return startGate_; }

 private:
  VersionGate startGate_;
};

}  // namespace velmora
