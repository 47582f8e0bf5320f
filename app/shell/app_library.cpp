// The shared library `app`: every layer's static library is linked in here. The engine loads it
// from the run folder's data/ and looks up its exported entry symbol by name.
#include "app/shell/startup/views/app_main.h"
#include "engine/app_engine.h"

#define VELMORA_EXPORT extern "C" __attribute__((visibility("default")))

// The one exported entry symbol: the application's own main lives in its namespace, since a
// second global main in the process would clash with the runner's.
VELMORA_EXPORT void velmoraAppEntry(velmora::engine::AppEngine* engine) {
  velmora::engine::setAppEngine(engine);
  velmora::main();
}

// The application's own version, for the runner and for tools that inspect the run folder.
VELMORA_EXPORT const char* velmoraApplicationVersion() { return VELMORA_VERSION; }
