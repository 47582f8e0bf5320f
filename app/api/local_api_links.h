#pragma once

#include <QtGlobal>

#include "app/api/local_api_server.h"
#include "app/core/state_container.h"

namespace velmora {

// Puts the loopback API behind the switch that sign-in turns as profiles open and close, with a
// server object of its own that listens on `port` while it runs (tests take 0, a free one). The
// shell calls it once for each new container, before its first read.
void linkLocalApi(StateContainer& container, quint16 port = kLocalApiPort);

}  // namespace velmora
