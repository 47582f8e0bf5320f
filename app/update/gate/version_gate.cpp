/*
 * Makes the gate values and their text form. Each factory sets only the field its kind uses and
 * leaves the others at their defaults, so the memberwise equality compares nothing stale.
 */
#include "app/update/gate/version_gate.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace velmora {

VersionGate VersionGate::warning(int daysLeft) {
  VersionGate gate;
  gate.kind_ = Kind::warning;
  // Zero or a negative count becomes 1, so callers may pass a plain difference of days.
  gate.daysLeft_ = std::max(1, daysLeft);
  return gate;
}

VersionGate VersionGate::blocked(std::string minimumVersion) {
  VersionGate gate;
  gate.kind_ = Kind::blocked;
  gate.minimumVersion_ = std::move(minimumVersion);
  return gate;
}

std::string describe(const VersionGate& gate) {
  switch (gate.kind()) {
    case VersionGate::Kind::warning:
      return "warning(" + std::to_string(gate.daysLeft()) + ")";
    case VersionGate::Kind::blocked:
      return "blocked(" + gate.minimumVersion() + ")";
    case VersionGate::Kind::ok:
      break;
  }
  return "ok";
}

std::ostream& operator<<(std::ostream& out, const VersionGate& gate) { return out << describe(gate); }

}  // namespace velmora
