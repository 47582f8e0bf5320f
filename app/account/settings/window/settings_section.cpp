#include "app/account/settings/window/settings_section.h"

namespace velmora {

}  // namespace velmora
