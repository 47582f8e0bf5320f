#pragma once

#include <optional>
#include <utility>

#include "app/update/check/update_offer.h"
#include "app/update/gate/version_gate.h"
#include "app/update/install/install_method.h"

namespace velmora {

// Where the self-update of this run stands: nothing to do, downloading an offer, failed with it
// (the views then offer its download page), ready with its install plan, or scheduled to install
// once the program ends.
class UpdatePhase {
 public:
  enum class Kind { idle, downloading, failed, ready, scheduled };

  UpdatePhase() = default;  // idle

  static UpdatePhase idle() { return {}; }
  static UpdatePhase downloading(UpdateOffer offer) { return UpdatePhase(Kind::downloading, std::move(offer)); }
  static UpdatePhase failed(UpdateOffer offer) { return UpdatePhase(Kind::failed, std::move(offer)); }
  static UpdatePhase ready(UpdateOffer offer, InstallPlan plan) {
    UpdatePhase phase(Kind::ready, std::move(offer));
    phase.plan_ = std::move(plan);
    return phase;
  }
  static UpdatePhase scheduled() { return UpdatePhase(Kind::scheduled, std::nullopt); }

  Kind kind() const { return kind_; }
  // The offer of downloading, failed and ready; none for idle and scheduled.
  const std::optional<UpdateOffer>& offer() const { return offer_; }
  // The plan of ready; none otherwise.
  const std::optional<InstallPlan>& plan() const { return plan_; }

  bool operator==(const UpdatePhase&) const = default;

 private:
  UpdatePhase(Kind kind, std::optional<UpdateOffer> offer) : kind_(kind), offer_(std::move(offer)) {}

  Kind kind_ = Kind::idle;
  std::optional<UpdateOffer> offer_;
  std::optional<InstallPlan> plan_;
};

struct UpdateState {
  UpdatePhase phase;
  VersionGate gate;

  bool operator==(const UpdateState&) const = default;
};

}  // namespace velmora
