// Resource ids shared by the resource script and the code.
#pragma once

#define VELMORA_APP_ICON 101

#ifndef RC_INVOKED
namespace velmora::runner {
inline constexpr int appIconResource = VELMORA_APP_ICON;
}  // namespace velmora::runner
#endif
