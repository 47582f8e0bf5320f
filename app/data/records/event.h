#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/date_time.h"

namespace velmora {

// An event of the week plan, kept in the box "events" under its id.
class Event {
 public:
  struct Fields {
    std::string id;
    std::string title;
    std::optional<std::string> description;
    DateTime startDate;
    DateTime endDate;
    std::optional<std::string> startTime;  // times of day as the week plan writes them
    std::optional<std::string> endTime;
    std::string category;                  // a Category id; "personal" when none was chosen
    std::int64_t colorIndex;
    std::optional<std::string> reminder{};
    bool isAllDay;
    std::optional<std::string> recurrence{};
    bool isPinned = false;
    std::optional<std::int64_t> pinnedWeekday{};  // 1 = Monday to 7 = Sunday; only while pinned
    std::vector<std::string> tags{};
    double sortOrder = 0.0;  // order of a day's untimed events
    std::optional<std::string> spaceId{};
  };

  struct Changes {
    std::optional<DateTime> startDate{};
    std::optional<DateTime> endDate{};
    std::optional<std::string> category{};
    std::optional<std::int64_t> colorIndex{};
    std::optional<bool> isPinned{};
    std::optional<std::int64_t> pinnedWeekday{};
    std::optional<std::vector<std::string>> tags{};
    std::optional<double> sortOrder{};
    std::optional<std::string> spaceId{};
  };

  explicit Event(Fields fields) : fields_(std::make_shared<const Fields>(std::move(fields))) {}
  // Copies share the fields, which never change, so a list of thousands copies in a moment.
  // A move leaves a whole event behind: the move constructor shares, and the move assignment
  // swaps, so a list that shifts its events to make room moves pointers without touching a
  // record.
  Event(const Event&) = default;
  Event(Event&& other) noexcept : fields_(other.fields_) {}
  Event& operator=(const Event&) = default;
  Event& operator=(Event&& other) noexcept {
    fields_.swap(other.fields_);
    return *this;
  }

  Event copyWith(Changes changes) const;

  const Fields& fields() const { return *fields_; }
  const std::string& id() const { return fields_->id; }
  const std::string& title() const { return fields_->title; }
  const std::optional<std::string>& description() const { return fields_->description; }
  const DateTime& startDate() const { return fields_->startDate; }
  const DateTime& endDate() const { return fields_->endDate; }
  const std::optional<std::string>& startTime() const { return fields_->startTime; }
  const std::optional<std::string>& endTime() const { return fields_->endTime; }
  const std::string& category() const { return fields_->category; }
  std::int64_t colorIndex() const { return fields_->colorIndex; }
  const std::optional<std::string>& reminder() const { return fields_->reminder; }
  bool isAllDay() const { return fields_->isAllDay; }
  const std::optional<std::string>& recurrence() const { return fields_->recurrence; }
  bool isPinned() const { return fields_->isPinned; }
  const std::optional<std::int64_t>& pinnedWeekday() const { return fields_->pinnedWeekday; }
  const std::vector<std::string>& tags() const { return fields_->tags; }
  double sortOrder() const { return fields_->sortOrder; }
  const std::optional<std::string>& spaceId() const { return fields_->spaceId; }

 private:
  std::shared_ptr<const Fields> fields_;
};

// All 17 keys, "sortOrder" among them.
nlohmann::ordered_json eventToJson(const Event& event);
// Throws JsonReadError. "sortOrder" is not read: every event read here has sortOrder 0.0.
Event eventFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
