/*
 * Parses JSON through SAX events, so a limit can stop the work before the value is built. The
 * parser calls BoundedSax, which counts and measures, then hands the event to the library's own
 * DOM builder. A false from a callback ends the parse, and the refusal text left behind tells a
 * limit from a syntax error.
 */
#include "app/library/transfer/bounded_json_parse.h"

#include <optional>

namespace velmora {
namespace {

using nlohmann::ordered_json;
using DomParser = nlohmann::detail::json_sax_dom_parser<ordered_json>;

// The standard builder of the parsed value, with a count of what it built. Every event is
// checked before it is passed on, so the value never grows past the limits.
class BoundedSax {
 public:
  // The false turns the builder's exceptions off, so bad syntax comes back as a false result.
  BoundedSax(ordered_json& result, const JsonParseLimits& limits, std::string& refusal)
      : dom_(result, false), limits_(limits), refusal_(refusal) {}

  bool null() { return counted() && dom_.null(); }
  bool boolean(bool value) { return counted() && dom_.boolean(value); }
  bool number_integer(ordered_json::number_integer_t value) { return counted() && dom_.number_integer(value); }
  bool number_unsigned(ordered_json::number_unsigned_t value) { return counted() && dom_.number_unsigned(value); }
  bool number_float(ordered_json::number_float_t value, const ordered_json::string_t& text) {
    return counted() && dom_.number_float(value, text);
  }
  bool string(ordered_json::string_t& value) { return fits(value) && counted() && dom_.string(value); }
  bool binary(ordered_json::binary_t& value) { return counted() && dom_.binary(value); }
  // Keys are measured but not counted as values. Only keys of the outermost object reach topKey_,
  // so a nested "nodes" key can't start the counted list.
  bool key(ordered_json::string_t& value) {
    if (!fits(value)) return false;
    if (depth_ == 1) topKey_ = value;
    return dom_.key(value);
  }
  bool start_object(std::size_t size) { return opened() && dom_.start_object(size); }
  bool end_object() { return closed() && dom_.end_object(); }
  bool start_array(std::size_t size) {
    // Decided before opened() raises depth_. In {"nodes":[{"id":1}]} the key is seen at depth 1
    // and the list then sits at depth 2; the object in it is counted while depth_ is still 2, its
    // id at depth 3 is not.
    const bool listed = depth_ == 1 && !limits_.countedListKey.empty() && topKey_ == limits_.countedListKey;
    if (!opened()) return false;
    if (listed) countedListDepth_ = depth_;
    return dom_.start_array(size);
  }
  bool end_array() { return closed() && dom_.end_array(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
    return dom_.parse_error(position, token, error);
  }

 private:
  bool refuse(std::string reason) {
    refusal_ = std::move(reason);
    return false;
  }
  bool fits(const ordered_json::string_t& text) {
    if (static_cast<std::int64_t>(text.size()) <= limits_.maxStringBytes) return true;
    return refuse("holds a text longer than " + std::to_string(limits_.maxStringBytes) + " bytes");
  }
  bool counted() {
    if (++values_ > limits_.maxValues) return refuse("holds more than " + std::to_string(limits_.maxValues) + " values");
    // listElements_ is not reset when the list closes, so a repeated key adds to the same count.
    if (countedListDepth_ && depth_ == *countedListDepth_ && ++listElements_ > limits_.maxListElements) {
      return refuse("holds more than " + std::to_string(limits_.maxListElements) + " " + limits_.listElementsName);
    }
    return true;
  }
  bool opened() {
    if (!counted()) return false;
    // The outermost container is level 1, so a maxDepth of 32 accepts 32 levels and refuses the
    // 33rd.
    if (++depth_ > limits_.maxDepth) return refuse("is nested more than " + std::to_string(limits_.maxDepth) + " levels deep");
    return true;
  }
  bool closed() {
    if (countedListDepth_ == depth_) countedListDepth_.reset();
    --depth_;
    return true;
  }

  DomParser dom_;
  const JsonParseLimits& limits_;
  std::string& refusal_;
  int depth_ = 0;
  std::int64_t values_ = 0;
  std::int64_t listElements_ = 0;
  std::optional<int> countedListDepth_;
  std::string topKey_;
};

}  // namespace

BoundedJsonParse parseBoundedJson(std::string_view text, const JsonParseLimits& limits) {
  BoundedJsonParse result;
  BoundedSax sax(result.value, limits, result.refusal);
  const bool parsed = ordered_json::sax_parse(text.begin(), text.end(), &sax);
  // Both causes end in false; only a limit fills refusal.
  if (!parsed && result.refusal.empty()) result.syntaxError = true;
  // Drops the half-built value, so a failed parse holds null.
  if (!result.ok()) result.value = nullptr;
  return result;
}

}  // namespace velmora
