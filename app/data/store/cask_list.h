#pragma once

#include <string>
#include <vector>

#include "app/data/store/key.h"

namespace velmora::store {

class Cask;

// A list of the records of one box, stored by reference: the box name and the records' keys
// (type 12). Read from a box file, it holds the keys; it resolves them against the open box
// of its name in its store when first used.
class CaskList {
 public:
  CaskList(std::string boxName, std::vector<Key> keys, Cask* store);

  const std::string& boxName() const { return boxName_; }
  // The keys as read; resolution passes over those that have no entry.
  const std::vector<Key>& keys() const { return keys_; }

  // The keys of the records the list resolves to now: what is written back.
  std::vector<Key> resolvedKeys();

  // A record it resolved has left its box: the next use drops such records.
  void invalidate();

 private:
  std::string boxName_;
  std::vector<Key> keys_;
  Cask* store_;
  bool invalidated_ = false;
};

}  // namespace velmora::store
