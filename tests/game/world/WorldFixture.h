#pragma once
// Small scenes for the missile defence, the hit zones and the targets: a headless engine with a
// physics world, a save manager playing a chosen level, and a mission controller whose state the
// test sets by hand (its own frame handlers are switched off, so nothing but the test moves it).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/DataFolder.h"
#include "game/GameModule.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "support/TestEngine.h"

namespace worldtest {

using game::DroneController;
using GS = DroneController::GameState;

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameComponents();
    engine::DataFolder::Set(data_.path());
    world = eng->AddSystem(std::make_unique<engine::PhysicsWorld>(*eng));
  }

  game::SaveManager* MakeSave(int levelIndex) {
    engine::GameObject* go = eng->CreateObject("Save");
    save = go->AddComponent<game::SaveManager>();
    save->savePassword = "test-secret";
    save->currentPlayingLevel = levelIndex;
    return save;
  }

  // A controller on an object tagged "Player" at pos, facing +Z, in the given state.
  DroneController* MakeController(GS state, engine::Vec3 pos = {0, 20, 0}) {
    drone = eng->CreateObject("Drone");
    drone->SetTag("Player");
    drone->transform().SetPosition(pos);
    controller = drone->AddComponent<DroneController>();
    controller->SetEnabled(false);
    controller->flow().ChangeTo(state);
    return controller;
  }

  engine::GameObject* Object(const std::string& name, engine::Vec3 pos, engine::Transform* parent = nullptr) {
    engine::GameObject* go = eng->CreateObject(name, parent);
    go->transform().SetPosition(pos);
    return go;
  }
  engine::BoxCollider* Box(const std::string& name, engine::Vec3 pos, engine::Vec3 size,
                           bool trigger = false) {
    auto* c = Object(name, pos)->AddComponent<engine::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }

  engine::TemplateRef Template(const std::string& path, const std::string& yaml) {
    eng.assets().Write("Resources/" + path + ".yaml", yaml);
    engine::TemplateRef ref;
    ref.path = path;
    ref.assets = &eng->assets();
    return ref;
  }

  void Frame(float dt = 1.0f / 60.0f) { eng.Frames(1, dt); }
  void Frames(int n, float dt = 1.0f / 60.0f) { eng.Frames(n, dt); }
  void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

  test::TempDir data_;
  test::TestEngine eng;
  engine::PhysicsWorld* world = nullptr;
  game::SaveManager* save = nullptr;
  engine::GameObject* drone = nullptr;
  DroneController* controller = nullptr;
};

}  // namespace worldtest
