#pragma once
// The SDL window with its OpenGL ES 3.0 context. Offscreen (SDL's "offscreen" video driver) it
// needs no display; the renderer then draws into its own framebuffer and the window only carries
// the context.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Window {
 public:
  // Null with the reason in error when SDL, the window or the context cannot be made. hidden
  // creates the window without showing it (screenshots).
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height, bool hidden,
                                        std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  // The size of the drawable in pixels.
  void DrawableSize(int& width, int& height) const;
  void Swap();
  void SetSwapInterval(int interval);
  void ToggleFullscreen();
  bool hidden() const { return hidden_; }
  // Fixed size of the drawing for hidden windows (an offscreen driver may report another one).
  int requestedWidth() const { return width_; }
  int requestedHeight() const { return height_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool hidden_ = false;
  bool fullscreen_ = false;
  int swapInterval_ = -100;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
