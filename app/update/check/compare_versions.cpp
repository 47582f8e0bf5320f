/*
 * Splits each version into a list of numbers and compares the lists from the left; the first
 * difference decides.
 */
#include "app/update/check/compare_versions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace velmora {

namespace {

std::uint64_t numberOrZero(std::string_view part) {
  std::uint64_t number = 0;
  // The whole part must be digits that fit 64 bits, so "12a", an empty part and an overflowing
  // number all give 0.
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
  if (error != std::errc() || end != part.data() + part.size()) return 0;
  return number;
}

std::vector<std::uint64_t> versionNumbers(std::string_view text) {
  text = text.substr(0, text.find_first_of("+-"));
  std::vector<std::uint64_t> numbers;
  // There is at least one number even for empty text, and "1..2" gives 1, 0, 2.
  while (true) {
    const std::size_t dot = text.find('.');
    numbers.push_back(numberOrZero(text.substr(0, dot)));
    if (dot == std::string_view::npos) return numbers;
    text.remove_prefix(dot + 1);
  }
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
  const std::vector<std::uint64_t> left = versionNumbers(a);
  const std::vector<std::uint64_t> right = versionNumbers(b);
  // Comparing numbers puts "1.10" above "1.9", which comparing text would not.
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::uint64_t l = i < left.size() ? left[i] : 0;
    const std::uint64_t r = i < right.size() ? right[i] : 0;
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

}  // namespace velmora
