// Frame cost of a full menu: 300 UI elements of which 60 are labels, unchanged between frames,
// and the same with one label (a countdown) changing every frame. Each iteration is one engine
// frame (the UI's layout pass, events and mesh checks) plus drawing the canvas into an overlay
// context, as the renderer would.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/OverlayContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Vec2;

struct Menu {
  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.assetsDir = PAHPAD_SOURCE_DIR "/assets";
    return o;
  }()};
  engine::UiSystem* ui = nullptr;
  engine::OverlayContext context;
  engine::Text* countdown = nullptr;

  Menu() {
    engine.input().SetScreenSize(1080, 1920);
    ui = &engine::UiSystem::Install(engine);
    engine::GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    // 10 panels x (1 panel image + 5 rows x (row image, button, its price label, icon)) = 210
    // elements with 50 labels; then 10 counter labels and 80 decorations: 300 elements, 60 labels.
    int elements = 0, labels = 0;
    auto make = [&](const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
      engine::GameObject* go = engine.CreateObject(name, parent);
      auto* r = go->AddComponent<engine::RectTransform>();
      r->Place(anchor, size, pos);
      ++elements;
      return go;
    };
    auto label = [&](engine::GameObject* go, const std::string& text) {
      auto* t = go->AddComponent<engine::Text>();
      t->SetText(text);
      t->fontSize = 40;
      t->alignment = engine::TextAnchor::MiddleCenter;
      ++labels;
      return t;
    };
    for (int p = 0; p < 10; ++p) {
      engine::GameObject* panel = make("panel", &root->transform(), Vec2(0.5f), {1000, 1800}, {0, 0});
      panel->AddComponent<engine::Image>();
      for (int row = 0; row < 5; ++row) {
        engine::GameObject* r =
            make("row", &panel->transform(), {0.5f, 1}, {950, 300}, {0, -200.0f - 320 * row});
        r->AddComponent<engine::Image>();
        engine::GameObject* b = make("buy", &r->transform(), {1, 0.5f}, {250, 120}, {-150, 0});
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>();
        label(make("price", &b->transform(), Vec2(0.5f), {250, 120}, {0, 0}),
              "\uFEA9\uFE8E\uFB59\uFEEC\uFB58 250");
        make("icon", &r->transform(), {0, 0.5f}, {200, 200}, {120, 0})->AddComponent<engine::Image>();
      }
    }
    while (labels < 60) {
      auto* t =
          label(make("counter", &root->transform(), {0, 1}, {300, 80}, {200, -60.0f - labels}), "00:00");
      if (!countdown) countdown = t;
    }
    while (elements < 300)
      make("deco", &root->transform(), Vec2(0.5f), {10, 10}, {0, 0})->AddComponent<engine::Image>();
    Frame();
  }
  void Frame() {
    engine.Step(1.0f / 60.0f);
    context.BeginScreen(1080, 1920);
    ui->DrawOverlay(context);
  }
};

void BM_MenuUnchanged(benchmark::State& state) {
  Menu m;
  for (auto _ : state) {
    m.Frame();
    benchmark::DoNotOptimize(m.context.indices().size());
  }
  state.counters["triangles"] = static_cast<double>(m.context.indices().size() / 3);
  state.counters["batches"] = static_cast<double>(m.context.batches().size());
}
BENCHMARK(BM_MenuUnchanged)->Unit(benchmark::kMicrosecond);

void BM_MenuOneLabelChanging(benchmark::State& state) {
  Menu m;
  int seconds = 0;
  std::string text;
  for (auto _ : state) {
    text = "00:" + std::to_string(seconds++ % 60);
    m.countdown->SetText(text);
    m.Frame();
    benchmark::DoNotOptimize(m.context.indices().size());
  }
}
BENCHMARK(BM_MenuOneLabelChanging)->Unit(benchmark::kMicrosecond);

// Only the UI's own per-frame work (layout checks, events, mesh checks), without the overlay
// submission that the renderer's context then transforms.
void BM_MenuUpdateOnly(benchmark::State& state) {
  Menu m;
  for (auto _ : state) m.engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_MenuUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
