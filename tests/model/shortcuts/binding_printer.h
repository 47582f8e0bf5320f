#pragma once

#include <ostream>

#include "app/model/shortcuts/shortcut_binding.h"

namespace velmora {

// Readable failure messages for bindings: the stored text form says every field.
inline void PrintTo(const ShortcutBinding& binding, std::ostream* out) {
  *out << encodeBinding(binding);
}

}  // namespace velmora
