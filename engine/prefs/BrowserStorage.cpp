#include "engine/prefs/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's shell queues the write when one is still running.
EM_JS(void, ringline_persist_storage, (), {
    if (Module.ringlinePersist) Module.ringlinePersist();
});
#endif

namespace engine {

void BrowserStorage::Persist() {
#ifdef __EMSCRIPTEN__
    ringline_persist_storage();
#endif
}

}  // namespace engine
