// The shared library `app`: every layer's static library is linked in here. The engine loads it
// from the run folder's data/ and looks up its exported entry point by name.
#define VELMORA_EXPORT extern "C" __attribute__((visibility("default")))

// The application's own version, for the runner and for tools that inspect the run folder.
VELMORA_EXPORT const char* velmoraApplicationVersion() { return VELMORA_VERSION; }
