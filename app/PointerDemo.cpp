/*
 * Counts presses and turns the object about its vertical axis, at a limited speed, towards an
 * angle set by where the last press fell.
 */
#include "app/PointerDemo.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace app {

using namespace engine;

void PointerDemo::Register() { RegisterComponent<PointerDemo>("PointerDemo"); }

void PointerDemo::Awake() {
  engine().AddStateWriter("demo", [this](JsonWriter& w) {
    w.BeginObject();
    w.Field("presses", presses);
    w.Field("yaw", transform().eulerAngles().y);
    w.EndObject();
  });
}

void PointerDemo::Update() {
  Input& in = input();
  if (in.GetMouseButtonDown(0)) {
    ++presses;
    lastPress = in.mousePosition();
  }
  // Without this, the initial lastPress of 0 would turn the object to -90 degrees before any
  // press.
  if (presses == 0) return;
  // Left half of the screen turns left, right half turns right.
  const float target = (lastPress.x / static_cast<float>(in.screenWidth()) - 0.5f) * 180.0f;
  const float yaw = MoveTowardsAngle(transform().localEulerAngles().y, target, turnSpeed * time().deltaTime);
  transform().SetLocalEulerAngles({0, yaw, 0});
}

// The writer captured this, so it must not outlive the component.
void PointerDemo::OnDestroy() { engine().RemoveStateWriter("demo"); }

}  // namespace app
