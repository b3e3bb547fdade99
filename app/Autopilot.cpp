#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/world/FinalTarget.h"

namespace app {

using engine::Vec2;
using engine::Vec3;
using GS = game::DroneController::GameState;

namespace {

// Where a target is struck: the middle of its volume.
Vec3 AimPoint(const game::FinalTarget& t) {
  const engine::Transform& tr = t.transform();
  if (const auto* box = t.GetComponent<engine::BoxCollider>()) return tr.TransformPoint(box->center);
  return tr.position() + Vec3(0, 4, 0);
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, uint64_t seed) : engine_(engine), random_(seed) {}

void Autopilot::Press(Vec2 at) {
  if (down_) Release();
  engine_.input().PointerDown(0, at);
  down_ = true;
  finger_ = at;
}

void Autopilot::Move(Vec2 at) {
  if (!down_ || at == finger_) return;
  engine_.input().PointerMove(0, at);
  finger_ = at;
}

void Autopilot::Release() {
  if (!down_) return;
  engine_.input().PointerUp(0, finger_);
  down_ = false;
}

void Autopilot::Tap(Vec2 at) {
  // Down now, up on the next frame: a tap as the UI and the game read it.
  Press(at);
  cooldown_ = 1;
}

bool Autopilot::ScreenCentre(const engine::Component* control, Vec2& out) const {
  if (!control || !control->gameObject().activeInHierarchy()) return false;
  auto* rect = control->GetComponent<engine::RectTransform>();
  if (!rect || !rect->laidOut()) return false;
  engine::Canvas* canvas = rect->canvas();
  if (!canvas) return false;
  Vec2 corners[4];
  rect->GetCanvasCorners(corners);
  out = (corners[0] + corners[2]) * 0.5f * canvas->scaleFactor();
  return true;
}

void Autopilot::BeforeFrame() {
  if (cooldown_ > 0) {
    if (--cooldown_ == 0 && down_ && phase_ == "tap") Release();
    return;
  }
  game::DroneController* ctl = game::DroneController::Instance();
  if (!ctl) {
    Release();
    SetPhase("waiting");
    return;
  }
  const int state = static_cast<int>(ctl->currentState);
  if (state != lastState_) {
    lastState_ = state;
    stateFrames_ = 0;
  } else {
    ++stateFrames_;
  }

  const engine::Input& in = engine_.input();
  const Vec2 screen(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
  // Open ground between the level list and the tab bar: the launch site, clear of every control.
  const Vec2 launchSpot(screen.x * 0.5f, screen.y * 0.4f);

  // The end screen: read it a moment, then go on.
  if (ctl->endGamePanel && ctl->endGamePanel->activeInHierarchy()) {
    Release();
    if (++endScreenFrames_ < 90) return;
    Vec2 at;
    if (ScreenCentre(ctl->nextLevelButton, at) || ScreenCentre(ctl->restartButton, at)) {
      SetPhase("tap");
      Tap(at);
      endScreenFrames_ = 0;
      ++missionsPlayed_;
    }
    return;
  }
  endScreenFrames_ = 0;

  switch (ctl->currentState) {
    case GS::InMenu: {
      // Another panel is open: the play tab.
      Release();
      const game::MenuManager* menu = game::MenuManager::Instance();
      if (menu && static_cast<size_t>(game::MenuManager::kPlayPanel) < menu->tabButtons.size() &&
          stateFrames_ > 30) {
        Vec2 at;
        if (ScreenCentre(menu->tabButtons[game::MenuManager::kPlayPanel], at)) {
          SetPhase("tap");
          Tap(at);
        }
      }
      return;
    }
    case GS::PlayTabSelected: {
      const game::MenuManager* menu = game::MenuManager::Instance();
      if ((menu && menu->isCinematicIntroActive) || stateFrames_ < 20) return;
      SetPhase("tap");
      Tap(launchSpot);
      return;
    }
    case GS::LaunchPrep:
      if (stateFrames_ < 15) return;
      SetPhase("boost");
      holdFrames_ = 60 + random_.Range(0, 30);
      anchor_ = launchSpot;
      Press(anchor_);
      return;
    case GS::Boosting:
      // Quadcopters and UCAVs climb on their own; only the kamikaze's booster is held.
      if (ctl->isCurrentDroneUCAV || ctl->isCurrentDroneQuadcopter) {
        Release();
        return;
      }
      if (!down_) Press(launchSpot);
      if (stateFrames_ >= holdFrames_) Release();
      return;
    case GS::Flying:
      Steer();
      return;
    default:
      Release();
      SetPhase("watching");
      return;
  }
}

engine::Vec3 Autopilot::Lead(const engine::GameObject& target, Vec3 aim, float tgo) {
  const float dt = engine_.time().deltaTime;
  for (Track& t : tracks_) {
    if (t.target != &target) continue;
    const Vec3 velocity = dt > 0 ? (aim - t.position) / dt : Vec3(0);
    t.position = aim;
    // A jump (a reload, a reset) is no motion.
    return glm::length(velocity) < 30 ? aim + velocity * tgo : aim;
  }
  tracks_.push_back({&target, aim});
  return aim;
}

void Autopilot::Steer() {
  game::DroneController* ctl = game::DroneController::Instance();
  const engine::Transform& tr = ctl->transform();
  const Vec3 p = tr.position();

  // The nearest standing target ahead; behind the drone only when nothing stands ahead.
  const game::FinalTarget* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (game::FinalTarget* t : engine_.FindObjectsOfType<game::FinalTarget>()) {
    if (t->isTargetHit) continue;
    const Vec3 d = AimPoint(*t) - p;
    const float score = d.z > -5 ? glm::length(d) : 10000 + glm::length(d);
    if (score < bestScore) {
      bestScore = score;
      best = t;
    }
  }

  const engine::Input& in = engine_.input();
  const float w = static_cast<float>(in.screenWidth()) / 2.5f;
  const float h = static_cast<float>(in.screenHeight()) / 2.5f;
  const float speed = std::max(ctl->currentForwardSpeed, 5.0f);
  const float lateralRate = std::max(ctl->maneuverSpeed, 1.0f);

  Vec2 stick(0);
  float targetDistance = std::numeric_limits<float>::max();
  if (best) {
    Vec3 aim = AimPoint(*best);
    const float tgo = std::max((aim.z - p.z) / speed, 0.25f);
    aim = Lead(best->gameObject(), aim, tgo);
    // Low targets are struck from just above their middle: the wings dip when the drone banks.
    aim.y = std::max(aim.y, 3.0f);
    // Over a wreck and its thrown debris when they lie in the way, not through them.
    for (game::FinalTarget* t : engine_.FindObjectsOfType<game::FinalTarget>()) {
      if (!t->isTargetHit) continue;
      const auto* box = t->GetComponent<engine::BoxCollider>();
      if (!box) continue;
      const Vec3 c = t->transform().TransformPoint(box->center);
      const Vec3 half = box->size * 0.5f + Vec3(15, 0, 15);
      // Climbing costs speed and fuel: only for a wreck less than a few seconds ahead.
      if (c.z + half.z < p.z || c.z - half.z > aim.z || c.z - half.z - p.z > 3 * speed) continue;
      const float along = (c.z - p.z) / std::max(aim.z - p.z, 1.0f);
      const float xAt = p.x + (aim.x - p.x) * std::clamp(along, 0.0f, 1.0f);
      if (std::fabs(xAt - c.x) < half.x) aim.y = std::max(aim.y, c.y + half.y + 8);
    }
    const Vec3 d = aim - p;
    targetDistance = d.z;
    stick.x = 1.5f * (d.x / tgo) / lateralRate;
    // Diving tips the nose down too, which adds the forward speed's share to the sink.
    stick.y = 1.5f * (d.y / tgo) / (lateralRate + 0.13f * speed);
  }

  // A missile about to strike: swerve hard away from it, which also breaks its lock. Far ones
  // are left alone, so the approach to the target is kept.
  float nearest = 45;
  for (engine::GameObject* m : engine_.FindGameObjectsWithTag("Missile")) {
    const Vec3 rel = tr.InverseTransformPoint(m->transform().position());
    const float dist = glm::length(rel);
    if (rel.z < -2 || dist >= nearest) continue;
    nearest = dist;
    if (targetDistance < 30) continue;  // committed to the strike
    // Away from the missile, unless that side is the wall of the corridor.
    float away = rel.x > 0 ? -1.0f : 1.0f;
    const float x = p.x - ctl->startPosition.x;
    if (std::fabs(x + away * 5) > ctl->maxHorizontalDeviation - 2) away = -away;
    stick.x = away;
    // And across vertically too: a diagonal swerve outruns the missile's turn best. Never down
    // near the ground.
    stick.y = (rel.y > 0 && p.y > 10) ? -1.0f : 1.0f;
  }

  stick = glm::clamp(stick, Vec2(-1), Vec2(1));
  if (!down_) {
    SetPhase("steer");
    anchor_ = Vec2(in.screenWidth() * 0.5f, in.screenHeight() * 0.4f);
    Press(anchor_);
    return;
  }
  Vec2 at = anchor_ + Vec2(stick.x * w, stick.y * h);
  at = glm::clamp(at, Vec2(0),
                  Vec2(static_cast<float>(in.screenWidth() - 1), static_cast<float>(in.screenHeight() - 1)));
  Move(at);
}

}  // namespace app
