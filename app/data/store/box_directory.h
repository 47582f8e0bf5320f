#pragma once

#include <memory>
#include <string_view>

namespace velmora::store {

class Box;
class ReferencedBox;

// The open boxes of a store as what lies below the store reaches them: a CaskList read from a
// box file finds the box it refers into, and a box that closes leaves the store. The store
// implements it, so nothing below the store includes it.
class BoxDirectory {
 public:
  virtual ~BoxDirectory() = default;

  // The open box of that name, or null.
  virtual std::shared_ptr<ReferencedBox> findReferencedBox(std::string_view name) const = 0;
  // The box has closed: the store no longer holds it.
  virtual void forgetBox(const Box& box) = 0;
};

}  // namespace velmora::store
