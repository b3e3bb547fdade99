#include "engine/platform/WebStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// One copy to the storage at a time; writes that land while it runs are copied by a second one.
// clang-format off
EM_JS(void, pahpad_persist_data, (), {
  if (typeof IDBFS === 'undefined' || !Module.pahpadDataMounted) return;
  if (Module.pahpadPersisting) { Module.pahpadPersistAgain = true; return; }
  Module.pahpadPersisting = true;
  const run = () => FS.syncfs(false, (err) => {
    if (err) console.error('pahpad: saving to the browser storage failed', err);
    if (Module.pahpadPersistAgain) { Module.pahpadPersistAgain = false; run(); return; }
    Module.pahpadPersisting = false;
    Module.pahpadPersisted = (Module.pahpadPersisted || 0) + 1;
  });
  run();
});
// clang-format on

namespace engine {
void PersistDataFolder() { pahpad_persist_data(); }
}  // namespace engine

#else

namespace engine {
void PersistDataFolder() {}
}  // namespace engine

#endif
