/*
 * Keeps a single engine pointer without owning it; setting another, or null, replaces it.
 */
#include "engine/app_engine.h"

namespace velmora::engine {

namespace {
AppEngine* currentEngine = nullptr;
}  // namespace

AppEngine* appEngine() { return currentEngine; }
void setAppEngine(AppEngine* engine) { currentEngine = engine; }

}  // namespace velmora::engine
