#include "game/garage/GarageHangar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MenuManager.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

// The pitch steps a fit is made at, from the lowest pitch to the highest.
constexpr float kPitchStep = 5;
// Points on each rim of the model's envelope.
constexpr int kRimPoints = 24;

// The shown meshes of the drone's body, into out (emptied first; its room is kept).
void CollectMeshes(const DroneController& drone, std::vector<engine::MeshRenderer*>& out) {
  out.clear();
  if (!drone.currentActiveBody) return;
  drone.currentActiveBody->GetComponentsInChildren(out);
  std::erase_if(out, [](const engine::MeshRenderer* r) {
    return !r->enabled() || !r->filter() || !r->filter()->GetMesh();
  });
}

GarageHangar::Envelope EnvelopeOf(const std::vector<engine::MeshRenderer*>& meshes) {
  std::vector<Vec3> corners;
  std::array<Vec3, 8> box;
  for (const engine::MeshRenderer* r : meshes)
    if (r->WorldBoundsCorners(box)) corners.insert(corners.end(), box.begin(), box.end());
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  GarageHangar::Envelope e;
  e.axis = Vec3(0.5f * (lo.x + hi.x), 0, 0.5f * (lo.z + hi.z));
  e.bottom = lo.y;
  e.top = hi.y;
  for (const Vec3& c : corners)
    e.radius = std::max(e.radius, glm::length(Vec2(c.x - e.axis.x, c.z - e.axis.z)));
  return e;
}

// The envelope's two rims, as polygons round its circles (reaching out to them).
std::vector<Vec3> RimsOf(const GarageHangar::Envelope& envelope) {
  std::vector<Vec3> rims;
  const float reach = envelope.radius / std::cos(engine::kPi / kRimPoints);
  for (int i = 0; i < kRimPoints; ++i) {
    const float a = 2 * engine::kPi * static_cast<float>(i) / kRimPoints;
    for (const float y : {envelope.bottom, envelope.top})
      rims.push_back(envelope.axis + Vec3(reach * std::cos(a), y, reach * std::sin(a)));
  }
  return rims;
}

}  // namespace

void GarageHangar::Reflect(engine::TypeBuilder<GarageHangar>& t) {
  t.Field("drone", &GarageHangar::drone)
      .Field("displayPoint", &GarageHangar::displayPoint)
      .Field("orbitCamera", &GarageHangar::orbitCamera)
      .Field("orbitPivot", &GarageHangar::orbitPivot)
      .Field("modelFrame", &GarageHangar::modelFrame)
      .Field("minOrbitDistance", &GarageHangar::minOrbitDistance)
      .Field("wallDistance", &GarageHangar::wallDistance)
      .Field("ceilingHeight", &GarageHangar::ceilingHeight);
}

void GarageHangar::Awake() { ClaimInstance(/*keepAcrossScenes=*/false); }

void GarageHangar::Start() {
  if (!drone) drone = DroneController::Instance();
}

void GarageHangar::Update() {
  PlaceDrone();
  if (parked_) FollowModel();
}

void GarageHangar::PlaceDrone() {
  if (!drone || !displayPoint) return;
  const MenuManager* menu = MenuManager::Instance();
  const bool show = menu && menu->IsGarageOpen() && drone->state() == DroneController::GameState::InMenu;
  if (show) {
    const engine::Transform& point = displayPoint->transform();
    drone->transform().SetPositionAndRotation(point.position(), point.rotation());
    parked_ = true;
  } else if (parked_) {
    parked_ = false;
    drone->PlaceOnStartPoint();
  }
}

void GarageHangar::FollowModel() {
  if (!drone || !orbitCamera || !orbitPivot) return;
  const float lowest = orbitCamera->minVerticalAngle;
  const float span = std::max(0.0f, orbitCamera->maxVerticalAngle - lowest);
  const int steps = std::max(1, static_cast<int>(std::ceil(span / kPitchStep)));
  // Runs every frame the model is parked: the lists keep their room, so this allocates nothing
  // once they have grown to the model's size; a fit (only when they differ) may.
  CollectMeshes(*drone, meshes_);
  shownFor_.clear();
  for (const engine::MeshRenderer* r : meshes_) shownFor_.push_back(r->InstanceId());
  shownFor_.push_back(static_cast<uint64_t>(input().screenWidth()));
  shownFor_.push_back(static_cast<uint64_t>(input().screenHeight()));
  if (shownFor_ != fittedFor_) {
    if (meshes_.empty()) return;
    const Envelope envelope = EnvelopeOf(meshes_);
    const std::vector<Vec3> rims = RimsOf(envelope);
    std::vector<Orbit> fits(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
      if (!FitOrbit(lowest + span * static_cast<float>(i) / static_cast<float>(steps), envelope, rims,
                    fits[static_cast<size_t>(i)]))
        return;
    fitted_ = std::move(fits);
    fittedFor_ = shownFor_;
    axis_ = envelope.axis;
  }
  // Between two pitch steps the orbit runs straight from one to the other.
  const float at = span > 0 ? engine::Clamp01((orbitCamera->currentOrbitY - lowest) / span) * steps : 0;
  const size_t below = static_cast<size_t>(std::min(static_cast<int>(at), steps - 1));
  const float t = at - static_cast<float>(below);
  const Orbit& a = fitted_[below];
  const Orbit& b = fitted_[below + 1];
  orbitCamera->orbitDistance = a.distance + (b.distance - a.distance) * t;
  orbitPivot->transform().SetPosition(
      {axis_.x, a.pivotHeight + (b.pivotHeight - a.pivotHeight) * t, axis_.z});
}

bool GarageHangar::FitOrbit(float pitch, const Envelope& envelope, const std::vector<Vec3>& rims,
                            Orbit& out) const {
  if (!orbitCamera || !modelFrame || !modelFrame->laidOut()) return false;
  const engine::Camera* camera = orbitCamera->GetComponent<engine::Camera>();
  const engine::Canvas* canvas = modelFrame->canvas();
  const engine::Transform* parent = modelFrame->transform().parent();
  const auto* panel = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!camera || !canvas || !panel) return false;

  // The frame on the screen, with the panel in place.
  Vec2 frame[4], page[4];
  modelFrame->GetCanvasCorners(frame);
  panel->GetCanvasCorners(page);
  const Vec2 lo = (frame[0] - page[0]) * canvas->scaleFactor();
  const Vec2 hi = (frame[2] - page[0]) * canvas->scaleFactor();
  // Pixels per unit of height at unit depth, for the centring steps.
  const float focal = 0.5f * static_cast<float>(camera->pixelHeight()) /
                      std::tan(0.5f * camera->fieldOfView * engine::kDeg2Rad);

  // Where the model shows from this distance with the pivot at this height (any yaw: the
  // envelope is round); false when a point comes behind the camera.
  struct Seen {
    Vec2 min{1e30f}, max{-1e30f};
  };
  std::vector<Vec3> onScreen(rims.size());
  auto look = [&](float distance, float height, Seen& seen) {
    const Vec3 pivot(envelope.axis.x, height, envelope.axis.z);
    const Vec3 eye = CameraFollow::OrbitGoal(pivot, pitch, 0, distance);
    camera->WorldToScreenPointsFrom(eye, engine::LookRotation(CameraFollow::OrbitLookPoint(pivot) - eye),
                                    rims, onScreen);
    for (const Vec3& s : onScreen) {
      if (s.z <= camera->nearClipPlane) return false;
      seen.min = glm::min(seen.min, Vec2(s));
      seen.max = glm::max(seen.max, Vec2(s));
    }
    return true;
  };
  // The pivot's height that puts the model's middle on the frame's middle, from that distance.
  auto centred = [&](float distance) {
    // From the pivot whose look point is at the model's middle.
    float height = 0.5f * (envelope.bottom + envelope.top) - CameraFollow::OrbitLookPoint(Vec3(0)).y;
    for (int i = 0; i < 4; ++i) {
      Seen seen;
      if (!look(distance, height, seen)) break;
      const float off = 0.5f * (seen.min.y + seen.max.y) - 0.5f * (lo.y + hi.y);
      height += off * distance / (focal * std::cos(pitch * engine::kDeg2Rad));
    }
    return height;
  };
  auto fits = [&](float distance) {
    Seen seen;
    return look(distance, centred(distance), seen) && seen.min.x >= lo.x && seen.min.y >= lo.y &&
           seen.max.x <= hi.x && seen.max.y <= hi.y;
  };
  // The room's limit: the camera's reach sideways and up from a pivot about where it will be.
  const Vec3 room = transform().position();
  const float side = wallDistance - glm::length(Vec2(envelope.axis.x - room.x, envelope.axis.z - room.z));
  const float up = room.y + ceilingHeight - 0.5f * (envelope.bottom + envelope.top);
  const float rad = pitch * engine::kDeg2Rad;
  float near = minOrbitDistance;
  float far =
      std::max(near, std::min(side / std::max(std::cos(rad), 1e-3f), up / std::max(std::sin(rad), 1e-3f)));
  if (fits(near)) {
    far = near;
  } else if (fits(far)) {
    for (int i = 0; i < 12; ++i) {
      const float mid = 0.5f * (near + far);
      (fits(mid) ? far : near) = mid;
    }
  }
  out = {far, centred(far)};
  return true;
}

}  // namespace game
