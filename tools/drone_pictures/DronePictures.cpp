// Renders the loading screen's drone pictures from the game's own drone models: each model is
// assembled from its default parts, lit by a sun and drawn offscreen twice, over black and over
// white, so that the difference between the two gives every pixel's coverage (soft, antialiased
// edges included) and the PNG carries real transparency. The camera is fitted to each model's
// bounds, so every wing tip and missile lies inside the frame, and the picture is cropped to the
// model with a transparent margin.
//
// usage: drone_pictures [--set loading|offers] [--assets DIR] [--out DIR] [--size WxH]
//   loading (the default): the loading screen's three kinds, into assets/sprites/loading
//   offers: every model a special offer sells, into assets/Resources/Menu/Sprites/Offers
//   defaults: this repository's assets/, 960x600 (before cropping)
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "game/mission/drones/DroneBody.h"
#include "tools/shots/OffscreenWindow.h"

namespace {

struct Model {
  int droneID;
  const char* prefab;
  const char* file;
  float yaw;  // turned so that its wings and nose both read
};

// One picture per kind of drone: the kamikaze drone, the quadcopter and the UCAV.
constexpr Model kModels[] = {
    {0, "Kamikaze", "drone_kamikaze.png", 215},
    {2, "Quadcopter", "drone_quadcopter.png", 205},
    {3, "UCAV", "drone_ucav.png", 215},
};

// The special offers' pictures: every model that is not owned from the start.
constexpr Model kOfferModels[] = {
    {1, "KamikazeDesert", "KamikazeDesert.png", 215},
    {2, "Quadcopter", "Quadcopter.png", 205},
    {3, "UCAV", "UCAV.png", 215},
};

// The camera's default place: the models that fit there keep the size they have at this distance.
constexpr engine::Vec3 kViewFrom{0, 1.6f, -7.2f};
const float kViewDistance = glm::length(kViewFrom);
// Every part of a model stays this fraction of the half-frame inside the frame's edges.
constexpr float kFrameMargin = 0.06f;

bool Read(engine::RenderSystem& r, std::vector<uint8_t>& rgba, int& w, int& h) {
  return r.backend().ReadPixels(rgba, w, h);
}

void Hide(engine::GameObject* obj) {
  if (obj) obj->SetActive(false);
}

// Every corner of the bounding box of every mesh the model draws, in world space.
std::vector<engine::Vec3> DrawnCorners(const engine::GameObject& model) {
  std::vector<engine::Vec3> corners;
  std::array<engine::Vec3, 8> box;
  for (const auto* renderer : model.GetComponentsInChildren<engine::MeshRenderer>())
    if (renderer->enabled() && renderer->WorldBoundsCorners(box))
      corners.insert(corners.end(), box.begin(), box.end());
  return corners;
}

// Moves the camera, along its own line of sight, to look at the middle of the corners from
// minDistance or as much further as needed for every corner to lie `margin` (a fraction of the
// half-frame) inside each edge of the frame: no part of the model touches the picture's border.
void FrameCorners(engine::Camera& camera, const std::vector<engine::Vec3>& corners, float minDistance,
                  float margin) {
  engine::Transform& t = camera.gameObject().transform();
  const engine::Vec3 sight = t.forward();
  engine::Vec3 lo = corners.front(), hi = corners.front();
  for (const engine::Vec3& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const engine::Vec3 centre = (lo + hi) * 0.5f;
  const float tanY = std::tan(camera.fieldOfView * engine::kDeg2Rad * 0.5f) * (1 - margin);
  const float tanX = tanY * camera.aspect();
  const engine::Vec3 right = t.right(), up = t.up();
  float distance = minDistance;
  for (const engine::Vec3& p : corners) {
    // A corner at (x, y, z) from the centre in the camera's axes is inside the frame when
    // |x| <= tanX * (distance + z), and likewise for y.
    const engine::Vec3 d = p - centre;
    const float z = glm::dot(d, sight);
    distance =
        std::max({distance, std::abs(glm::dot(d, right)) / tanX - z, std::abs(glm::dot(d, up)) / tanY - z});
  }
  t.SetPosition(centre - sight * distance);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = PAHPAD_SOURCE_DIR "/assets";
  std::filesystem::path out;
  int width = 960, height = 600;
  bool offers = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--set" && i + 1 < argc &&
        (std::strcmp(argv[i + 1], "loading") == 0 || std::strcmp(argv[i + 1], "offers") == 0)) {
      offers = std::strcmp(argv[++i], "offers") == 0;
    } else if (a == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
    } else {
      std::fprintf(stderr,
                   "usage: drone_pictures [--set loading|offers] [--assets DIR] [--out DIR] [--size WxH]\n");
      return 2;
    }
  }
  if (out.empty()) out = assets / (offers ? "Resources/Menu/Sprites/Offers" : "sprites/loading");
  std::filesystem::create_directories(out);

  auto window = shots::OpenOffscreenWindow("drone_pictures", width, height);
  if (!window) return 1;
  int status = 0;
  {
    engine::EngineOptions o;
    o.assetsDir = assets;
    engine::Engine e(o);
    shots::InstallGame(e, width, height);
    auto* renderer = e.GetSystem<engine::RenderSystem>();
    renderer->SetBackend(std::make_unique<engine::GlRenderBackend>(*window));
    renderer->quality().ApplyLevel(3);
    renderer->settings().ambientLight = engine::Color(0.55f, 0.57f, 0.62f, 1);

    engine::GameObject* sun = e.CreateObject("Sun");
    sun->transform().SetRotation(engine::Euler(40, -35, 0));
    sun->AddComponent<engine::Light>()->intensity = 1.15f;
    // Looking slightly down at the model from its front; each model is then framed on this line.
    engine::GameObject* camObj = e.CreateObject("Camera");
    camObj->transform().SetPosition(kViewFrom);
    camObj->transform().LookAt(engine::Vec3(0, 0, 0));
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->fieldOfView = 22;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;

    for (const Model& m : offers ? std::span<const Model>(kOfferModels) : std::span<const Model>(kModels)) {
      engine::GameObject* proto = e.assets().LoadTemplate(std::string("Drones/") + m.prefab);
      if (!proto) {
        std::fprintf(stderr, "drone_pictures: no template Drones/%s\n", m.prefab);
        status = 1;
        continue;
      }
      engine::GameObject* model = e.Instantiate(*proto);
      model->transform().SetRotation(engine::Euler(-8, m.yaw, 12));
      if (auto* body = model->GetComponent<game::DroneBody>()) {
        body->BuildDroneVisuals(m.droneID);
        Hide(body->propellerBlurQuad.get());
        for (auto& q : body->quadPropellerBlurQuads) Hide(q.get());
        Hide(body->shieldVisualSphere.get());
      }
      e.Step(1.0f / 60.0f);  // the mounted parts join the scene
      for (auto* ps : model->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stop(true);
      const std::vector<engine::Vec3> corners = DrawnCorners(*model);
      if (corners.empty()) {
        std::fprintf(stderr, "drone_pictures: Drones/%s draws no mesh\n", m.prefab);
        status = 1;
        e.Destroy(model);
        continue;
      }
      FrameCorners(*camera, corners, kViewDistance, kFrameMargin);

      std::vector<uint8_t> black, white;
      int w = 0, h = 0;
      camera->backgroundColor = engine::Color(0, 0, 0, 1);
      e.Step(1.0f / 60.0f);
      bool ok = Read(*renderer, black, w, h);
      camera->backgroundColor = engine::Color(1, 1, 1, 1);
      e.Step(1.0f / 60.0f);
      ok = ok && Read(*renderer, white, w, h);
      if (!ok) {
        std::fprintf(stderr, "drone_pictures: could not read the frame back\n");
        return 1;
      }
      std::vector<uint8_t> rgba(black.size());
      for (size_t i = 0; i + 3 < black.size(); i += 4) {
        // Over black a pixel is c*a; over white c*a + (1 - a).
        float spread = 0;
        for (int c = 0; c < 3; ++c)
          spread += static_cast<float>(white[i + c]) - static_cast<float>(black[i + c]);
        const float a = std::clamp(1.0f - spread / (3 * 255.0f), 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c)
          rgba[i + c] = a > 0 ? static_cast<uint8_t>(std::min(255.0f, black[i + c] / a + 0.5f)) : 0;
        rgba[i + 3] = static_cast<uint8_t>(a * 255 + 0.5f);
      }
      // Cropped to what the model covers (and a margin): the loading screen shows a picture at its
      // own pixel size.
      int x0 = w, y0 = h, x1 = -1, y1 = -1;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] > 8) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
          }
      if (x1 < 0) {
        std::fprintf(stderr, "drone_pictures: Drones/%s drew nothing\n", m.prefab);
        status = 1;
        e.Destroy(model);  // not left in view of the next model's picture
        e.Step(1.0f / 60.0f);
        continue;
      }
      constexpr int kMargin = 12;
      x0 = std::max(0, x0 - kMargin);
      y0 = std::max(0, y0 - kMargin);
      x1 = std::min(w - 1, x1 + kMargin);
      y1 = std::min(h - 1, y1 + kMargin);
      const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
      std::vector<uint8_t> crop(static_cast<size_t>(cw) * ch * 4);
      for (int y = 0; y < ch; ++y)
        std::memcpy(&crop[static_cast<size_t>(y) * cw * 4], &rgba[(static_cast<size_t>(y0 + y) * w + x0) * 4],
                    static_cast<size_t>(cw) * 4);
      const std::filesystem::path file = out / m.file;
      if (!engine::WritePng(file, crop.data(), cw, ch)) {
        status = 1;
      } else {
        std::printf("wrote %s\n", file.string().c_str());
      }
      e.Destroy(model);
      e.Step(1.0f / 60.0f);
    }
  }
  window.reset();
  SDL_Quit();
  return status;
}
