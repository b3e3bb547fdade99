#include "support/OffscreenGl.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

// Mesa's driver keeps a few small allocations until the process ends and is unloaded when SDL
// closes its display, which leaves the leak checker unable to name it. The driver is pinned in
// memory (below) so its frames keep a name, and that name is excused here.
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\nleak:libLLVM\nleak:libgallium\n"; }

namespace test {

namespace {
void PinGlDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
}  // namespace

std::unique_ptr<engine::Window> OpenOffscreenWindow(const char* title, int width, int height, std::string& error) {
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto window = engine::Window::Create(title, width, height, true, error);
  if (window) PinGlDriver();
  return window;
}

}  // namespace test
