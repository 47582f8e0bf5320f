#pragma once

#include <iosfwd>
#include <string>

namespace velmora {

// What the minimum-version deadline allows the running program: to run, to run with a warning
// of the whole days left, or nothing but the update-required screen naming the minimum version.
class VersionGate {
 public:
  enum class Kind { ok, warning, blocked };

  VersionGate() = default;  // ok

  static VersionGate ok() { return {}; }
  // At least one day is left: a warning never says 0 days.
  static VersionGate warning(int daysLeft);
  static VersionGate blocked(std::string minimumVersion);

  Kind kind() const { return kind_; }
  bool isOk() const { return kind_ == Kind::ok; }
  bool isWarning() const { return kind_ == Kind::warning; }
  bool isBlocked() const { return kind_ == Kind::blocked; }

  // The days of a warning; 0 for the other kinds.
  int daysLeft() const { return daysLeft_; }
  // The version a blocked program must reach; empty for the other kinds.
  const std::string& minimumVersion() const { return minimumVersion_; }

  bool operator==(const VersionGate&) const = default;

 private:
  Kind kind_ = Kind::ok;
  int daysLeft_ = 0;
  std::string minimumVersion_;
};

// "ok", "warning(3)", "blocked(1.3.0)": for log texts and test messages.
std::string describe(const VersionGate& gate);
std::ostream& operator<<(std::ostream& out, const VersionGate& gate);

}  // namespace velmora
