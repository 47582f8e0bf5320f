#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/data/store/key.h"

namespace velmora::store {

class CaskObject;

// An open box as the CaskLists that refer into it reach it. The box implements it: a list is
// a value, far below the box, and resolves its keys through this instead of knowing the box.
// Only resolving a list calls through it; the box's own reads and writes never do.
class ReferencedBox {
 public:
  virtual ~ReferencedBox() = default;

  virtual const std::string& referencedName() const = 0;
  // Throws CaskError "Box has already been closed." once the box is closed.
  virtual void checkOpenForReferences() const = 0;
  // None when the key has no entry; else the record of a box stored under it, or null when
  // the entry holds anything else.
  virtual std::optional<std::shared_ptr<const CaskObject>> referencedObject(KeyView key) const = 0;
  // Whether the record lies in this box now.
  virtual bool holdsObject(const CaskObject& object) const = 0;
};

}  // namespace velmora::store
