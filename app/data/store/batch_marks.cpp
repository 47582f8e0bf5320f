/*
 * Builds and recognises the reserved keys that frame a batch; what the two key builders write,
 * batchMarkOf reads back as kind and frame count.
 */
#include "app/data/store/batch_marks.h"

#include <charconv>
#include <string_view>

namespace velmora::store {
namespace {

using namespace std::string_view_literals;
// The sv suffix keeps the leading NUL; converted from a plain literal, the view would end there
// and be empty.
constexpr std::string_view kOpening = "\0batch:"sv;
constexpr std::string_view kClosing = "\0batch-end:"sv;

// The whole rest must be a number that fits 32 bits: "3" gives 3, while "", "3x" and "4294967296"
// give none.
std::optional<std::uint32_t> countAfter(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  std::uint32_t count = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + prefix.size(), end, count);
  if (error != std::errc() || stop != end) return std::nullopt;
  return count;
}

}  // namespace

bool isMarkKey(KeyView key) { return !key.isInteger() && !key.text().empty() && key.text().front() == '\0'; }

std::string batchOpeningKey(std::uint32_t frames) { return std::string(kOpening) + std::to_string(frames); }

std::string batchClosingKey(std::uint32_t frames) { return std::string(kClosing) + std::to_string(frames); }

std::optional<BatchMark> batchMarkOf(KeyView key) {
  if (!isMarkKey(key)) return std::nullopt;
  if (const auto count = countAfter(key.text(), kOpening)) return BatchMark{BatchMark::opening, *count};
  if (const auto count = countAfter(key.text(), kClosing)) return BatchMark{BatchMark::closing, *count};
  return std::nullopt;
}

}  // namespace velmora::store
