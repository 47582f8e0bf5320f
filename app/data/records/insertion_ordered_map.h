#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// A map from text keys that keeps its entries in the order in which the keys were first added,
// and writes them in that order too. Giving an existing key a new value keeps its place; a key
// removed and added again goes to the end. The maps that records hold are small (a few dozen
// entries at most), so lookups simply scan.
template <class V>
class InsertionOrderedMap {
 public:
  using key_type = std::string;
  using mapped_type = V;
  using value_type = std::pair<std::string, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  using iterator = const_iterator;

  InsertionOrderedMap() = default;
  // A key given twice keeps its first place and its last value.
  InsertionOrderedMap(std::initializer_list<value_type> entries) {
    for (const value_type& entry : entries) insert_or_assign(entry.first, entry.second);
  }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void reserve(std::size_t count) { entries_.reserve(count); }

  const_iterator find(std::string_view key) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [key](const value_type& entry) { return entry.first == key; });
  }
  bool contains(std::string_view key) const { return find(key) != end(); }
  std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }

  const V& at(std::string_view key) const {
    const const_iterator found = find(key);
    if (found == end()) throw std::out_of_range("no entry under the key " + std::string(key));
    return found->second;
  }

  V& operator[](std::string_view key) {
    const auto found = mutableFind(key);
    if (found != entries_.end()) return found->second;
    return entries_.emplace_back(std::string(key), V{}).second;
  }

  void insert_or_assign(std::string_view key, V value) { (*this)[key] = std::move(value); }

  // The number of entries removed, 0 or 1.
  std::size_t erase(std::string_view key) {
    const auto found = mutableFind(key);
    if (found == entries_.end()) return 0;
    entries_.erase(found);
    return 1;
  }

  // Maps are equal when they hold the same entries, in whatever order.
  friend bool operator==(const InsertionOrderedMap& a, const InsertionOrderedMap& b) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&b](const value_type& entry) {
      const const_iterator found = b.find(entry.first);
      return found != b.end() && found->second == entry.second;
    });
  }

 private:
  typename std::vector<value_type>::iterator mutableFind(std::string_view key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [key](const value_type& entry) { return entry.first == key; });
  }

  std::vector<value_type> entries_;
};

using TextMap = InsertionOrderedMap<std::string>;
using IntegerMap = InsertionOrderedMap<std::int64_t>;

}  // namespace velmora
