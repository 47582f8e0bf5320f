#include "app/data/records/bounded_json.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using nlohmann::ordered_json;
using JsonMembers = ordered_json::object_t::Container;

// Builds the parsed value from the parser's events, checking every event before it builds
// anything. The parser itself keeps no recursion; this builder keeps none either, and it does
// not build what lies deeper than the depth limit.
class BoundedJsonBuilder {
 public:
  BoundedJsonBuilder(BoundedJson& result, const JsonLimits& limits) : result_(result), limits_(limits) {}

  bool null() { return scalar(ordered_json(nullptr)); }
  bool boolean(bool value) { return scalar(ordered_json(value)); }
  bool number_integer(ordered_json::number_integer_t value) { return scalar(ordered_json(value)); }
  bool number_unsigned(ordered_json::number_unsigned_t value) { return scalar(ordered_json(value)); }
  bool number_float(ordered_json::number_float_t value, const ordered_json::string_t&) {
    return scalar(ordered_json(value));
  }
  bool string(ordered_json::string_t& value) { return fits(value) && scalar(ordered_json(std::move(value))); }
  bool binary(ordered_json::binary_t&) { return refuse("holds binary data"); }
  bool key(ordered_json::string_t& value) {
    if (!fits(value)) return false;
    if (skipping_ == 0) key_ = std::move(value);
    return true;
  }
  bool start_object(std::size_t) { return opened(ordered_json::object()); }
  bool start_array(std::size_t) {
    const bool listed = skipping_ == 0 && stack_.size() == 1 && !limits_.countedListKey.empty() &&
                        key_ == limits_.countedListKey;
    if (!opened(ordered_json::array())) return false;
    if (listed && skipping_ == 0) countedList_ = stack_.back().container;
    return true;
  }
  bool end_object() { return closed(); }
  bool end_array() { return closed(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    result_.syntaxError = true;
    if (const auto* parseError = dynamic_cast<const nlohmann::detail::parse_error*>(&error)) {
      result_.syntax.emplace(*parseError);
    }
    return false;
  }

 private:
  struct Frame {
    ordered_json* container = nullptr;
    // Key to member position, made once an object has many members: ordered_json looks its
    // keys up one by one, which a text of one huge object would turn into quadratic work.
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
  };
  static constexpr std::size_t kIndexedMembers = 16;

  bool refuse(std::string reason) {
    result_.refusal = std::move(reason);
    return false;
  }
  bool fits(const ordered_json::string_t& text) {
    if (static_cast<std::int64_t>(text.size()) <= limits_.maxStringBytes) return true;
    return refuse("holds a text longer than " + std::to_string(limits_.maxStringBytes) + " bytes");
  }
  // Counts one value, and one element of the counted list when it sits directly in it.
  bool counted() {
    if (++values_ > limits_.maxValues) return refuse("holds more than " + std::to_string(limits_.maxValues) + " values");
    if (skipping_ == 0 && countedList_ && !stack_.empty() && stack_.back().container == countedList_ &&
        ++listElements_ > limits_.maxListElements) {
      return refuse("holds more than " + std::to_string(limits_.maxListElements) + " " + limits_.listElementsName);
    }
    return true;
  }
  bool scalar(ordered_json value) {
    if (!counted()) return false;
    if (skipping_ == 0) place(std::move(value));
    return true;
  }
  bool opened(ordered_json empty) {
    if (!counted()) return false;
    if (skipping_ > 0 || static_cast<int>(stack_.size()) >= limits_.maxDepth) {
      ++skipping_;
      return true;
    }
    stack_.push_back(Frame{place(std::move(empty)), nullptr});
    return true;
  }
  bool closed() {
    if (skipping_ > 0) {
      if (--skipping_ == 0) {
        place(ordered_json(ordered_json::value_t::discarded));
        ++result_.cutValues;
      }
      return true;
    }
    if (stack_.back().container == countedList_) countedList_ = nullptr;
    stack_.pop_back();
    return true;
  }

  // Puts the value where the parse stands and gives its place. A container's place stays
  // valid while it is open: only the innermost open container grows.
  ordered_json* place(ordered_json value) {
    if (stack_.empty()) {
      result_.value = std::move(value);
      return &result_.value;
    }
    Frame& top = stack_.back();
    if (top.container->is_array()) {
      ordered_json::array_t& items = top.container->get_ref<ordered_json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    JsonMembers& members = top.container->get_ref<ordered_json::object_t&>();
    // A repeated key keeps its first place and takes the last value, as the standard reader does.
    if (top.index) {
      const auto [at, added] = top.index->try_emplace(key_, members.size());
      if (!added) {
        members[at->second].second = std::move(value);
        return &members[at->second].second;
      }
    } else {
      for (auto& [name, member] : members) {
        if (name == key_) {
          member = std::move(value);
          return &member;
        }
      }
      if (members.size() + 1 >= kIndexedMembers) {
        top.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
        for (std::size_t i = 0; i < members.size(); ++i) top.index->emplace(members[i].first, i);
        top.index->emplace(key_, members.size());
      }
    }
    members.emplace_back(std::move(key_), std::move(value));
    return &members.back().second;
  }

  BoundedJson& result_;
  const JsonLimits& limits_;
  std::vector<Frame> stack_;
  std::string key_;
  int skipping_ = 0;  // the nesting inside a value that is too deep to be built
  std::int64_t values_ = 0;
  std::int64_t listElements_ = 0;
  const ordered_json* countedList_ = nullptr;
};

}  // namespace

std::string tooDeepReason(int maxDepth) { return "is nested more than " + std::to_string(maxDepth) + " levels deep"; }

BoundedJson parseBoundedJson(std::string_view text, const JsonLimits& limits) {
  BoundedJson result;
  if (static_cast<std::int64_t>(text.size()) > limits.maxBytes) {
    result.refusal = "is larger than " + std::to_string(limits.maxBytes) + " bytes";
    return result;
  }
  bool parsed = false;
  {
    BoundedJsonBuilder builder(result, limits);
    parsed = ordered_json::sax_parse(text.begin(), text.end(), &builder);
  }
  if (!parsed && result.refusal.empty()) result.syntaxError = true;
  if (!result.ok()) result.value = nullptr;
  if (result.cutValues > 0) result.cutReason = tooDeepReason(limits.maxDepth);
  return result;
}

ordered_json parseBoundedJsonOrThrow(std::string_view text, const std::string& what, const JsonLimits& limits) {
  BoundedJson parsed = parseBoundedJson(text, limits);
  if (parsed.syntax) throw *parsed.syntax;
  if (!parsed.ok()) {
    const std::string reason = parsed.refusal.empty() ? "is no JSON" : parsed.refusal;
    throw ordered_json::parse_error::create(101, 0, what + " " + reason, nullptr);
  }
  return std::move(parsed.value);
}

bool holdsCutValue(const ordered_json& value) {
  std::vector<const ordered_json*> open{&value};
  while (!open.empty()) {
    const ordered_json* next = open.back();
    open.pop_back();
    if (next->is_discarded()) return true;
    if (next->is_structured()) {
      for (const ordered_json& part : *next) open.push_back(&part);
    }
  }
  return false;
}

}  // namespace velmora
