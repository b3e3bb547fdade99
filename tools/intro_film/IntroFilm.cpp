// Renders the pictures of the intro film from the real main scene, offscreen: the launch site
// with the drone on its rail (the camera circling it), the launch, a flight through the air
// defence's missiles flown by the autopilot, and the strike on the target with the CCTV replay
// that follows it. The screen's own controls are hidden; the world is drawn as the game draws it.
//
// Writes raw RGBA frames (rows bottom to top, --size, --fps per second) to --out, for ffmpeg to
// read, and the second of the strike to --cues (the commander's line is laid there).
//
// usage: intro_film --out FILE [--cues FILE] [--size WxH] [--fps N] [--seconds S]
//        [--level N] [--seed N]
//   (tools/intro_film/make_intro_film.sh runs it and encodes the film)
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuManager.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "game/tutorial/TutorialManager.h"
#include "tools/intro_film/FilmTitle.h"
#include "tools/shots/OffscreenWindow.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::DroneController;
using GS = DroneController::GameState;

// The level flown by default, and the seed of its missiles and of the autopilot's timing.
constexpr int kLevel = 5;
constexpr uint64_t kSeed = 11;

class Film {
 public:
  Film(engine::Engine& e, std::FILE* out, int fps) : e_(e), out_(out), fps_(fps) {}

  // One film frame: the game stepped by a frame's time, drawn and written.
  bool Frame(app::Autopilot* pilot = nullptr) {
    if (pilot) pilot->BeforeFrame();
    HideScreenControls();
    if (title_) {
      title_->color.a = film::TitleAlpha(seconds());
      title_->SetVerticesDirty();
    }
    e_.Step(1.0f / static_cast<float>(fps_));
    int w = 0, h = 0;
    if (!e_.GetSystem<engine::RenderSystem>()->backend().ReadPixels(rgba_, w, h)) return false;
    ++frames_;
    return std::fwrite(rgba_.data(), 1, rgba_.size(), out_) == rgba_.size();
  }
  double seconds() const { return static_cast<double>(frames_) / fps_; }

  // Only the world and the film's title: every screen canvas of the game (menu, HUD, tutorial) is
  // switched off; the targets' health bars, drawn in the world, stay.
  void HideScreenControls() {
    for (engine::Canvas* c : e_.FindObjectsOfType<engine::Canvas>())
      if (c->renderMode == engine::CanvasRenderMode::ScreenSpaceOverlay && c->enabled() &&
          (!title_ || &c->transform() != &title_->transform().root()))
        c->SetEnabled(false);
  }
  void ShowTitle(engine::Text* title) { title_ = title; }

 private:
  engine::Engine& e_;
  std::FILE* out_;
  int fps_;
  long frames_ = 0;
  std::vector<uint8_t> rgba_;
  engine::Text* title_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  std::string outPath, cuesPath;
  int width = 540, height = 960, fps = 30;
  double seconds = 32;
  int level = kLevel;
  uint64_t seed = kSeed;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      outPath = argv[++i];
    } else if (a == "--cues" && i + 1 < argc) {
      cuesPath = argv[++i];
    } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
    } else if (a == "--fps" && i + 1 < argc) {
      fps = std::atoi(argv[++i]);
    } else if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (a == "--level" && i + 1 < argc) {
      level = std::atoi(argv[++i]);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr,
                   "usage: intro_film --out FILE [--cues FILE] [--size WxH] [--fps N] [--seconds S] [--level "
                   "N] [--seed N]\n");
      return 2;
    }
  }
  if (outPath.empty() || fps <= 0 || seconds <= 0) {
    std::fprintf(stderr, "intro_film: --out is needed, --fps and --seconds must be positive\n");
    return 2;
  }
  std::FILE* out = std::fopen(outPath.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "intro_film: cannot write %s\n", outPath.c_str());
    return 1;
  }
  // A data folder of its own, past the first run: no intro film inside the film, no tutorial.
  const auto data = std::filesystem::temp_directory_path() / "pahpad-intro-film";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::DataFolder::Set(data);

  auto window = shots::OpenOffscreenWindow("intro_film", width, height);
  if (!window) return 1;
  int status = 0;
  double strikeAt = -1;
  {
    engine::EngineOptions o;
    o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
    o.seed = seed;
    engine::Engine e(o);
    shots::InstallGame(e, width, height);
    engine::Preferences::Of(e).SetInt(game::TutorialManager::kHasSeenIntroVideoKey, 1);
    e.run().Get<game::MenuRunState>().hasSeenIntro = true;  // no menu opening either
    e.scenes().LoadSceneList();
    e.scenes().LoadSceneNow("MainMenu");
    e.Step(1.0f / 60);
    game::SaveManager::Instance()->currentPlayingLevel = level;
    e.scenes().LoadSceneNow("MainMenu");
    for (int i = 0; i < 30; ++i) e.Step(1.0f / 60);
    e.GetSystem<engine::RenderSystem>()->SetBackend(std::make_unique<engine::GlRenderBackend>(*window));

    Film film(e, out, fps);
    film.ShowTitle(film::AddTitle(e));
    DroneController* ctl = DroneController::Instance();
    engine::Camera* camera = engine::Camera::Main(e);
    if (!ctl || !camera) {
      std::fprintf(stderr, "intro_film: the main scene has no mission controller or camera\n");
      return 1;
    }
    // The launch site: the camera circles the drone on its rail, from its flank round to behind.
    auto* follow = camera->GetComponent<game::CameraFollow>();
    if (follow) follow->SetEnabled(false);
    const Vec3 drone = ctl->transform().position();
    const int orbitFrames = 7 * fps;
    for (int i = 0; i < orbitFrames && status == 0; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(orbitFrames);
      const float angle = glm::radians(70.0f - 150.0f * (1 - (1 - k) * (1 - k)));
      const Vec3 eye = drone + Vec3(9 * std::sin(angle), 2.2f + 1.5f * k, -9 * std::cos(angle));
      camera->transform().SetPosition(eye);
      camera->transform().LookAt(drone + Vec3(0, 0.6f, 0));
      status |= film.Frame() ? 0 : 1;
    }
    if (follow) follow->SetEnabled(true);

    // The launch: a tap, then the booster held for a second and a bit.
    const Vec2 sky(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.6f);
    auto hold = [&](int frames) {
      for (int i = 0; i < frames && status == 0; ++i) status |= film.Frame() ? 0 : 1;
    };
    e.input().PointerDown(0, sky);
    hold(1);
    e.input().PointerUp(0, sky);
    hold(fps / 2);
    e.input().PointerDown(0, sky);
    hold(fps * 6 / 5);
    e.input().PointerUp(0, sky);
    hold(1);

    // The flight, flown by the autopilot, until the strike and a moment of the CCTV replay after it.
    app::Autopilot pilot(e, seed);
    const long total = static_cast<long>(seconds * fps);
    for (long i = static_cast<long>(film.seconds() * fps); i < total && status == 0; ++i) {
      status |= film.Frame(&pilot) ? 0 : 1;
      ctl = DroneController::Instance();
      if (strikeAt < 0 && ctl && ctl->state() == GS::Won) strikeAt = film.seconds();
    }
    std::fprintf(stderr, "intro_film: %.1f s, %s\n", film.seconds(),
                 strikeAt >= 0 ? "the target was struck" : "no strike in time");
  }
  std::fclose(out);
  if (!cuesPath.empty()) {
    if (std::FILE* cues = std::fopen(cuesPath.c_str(), "w")) {
      std::fprintf(cues, "strike %.3f\n", strikeAt);
      std::fclose(cues);
    }
  }
  window.reset();
  SDL_Quit();
  return status;
}
