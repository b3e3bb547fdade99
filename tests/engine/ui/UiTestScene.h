#pragma once
// A headless engine with the UI installed and one screen canvas, and helpers to build rectangles
// and to touch the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace uitest {

using engine::Vec2;

class UiScene : public ::testing::Test {
 protected:
  void SetUp() override {
    e->input().SetScreenSize(1080, 1920);
    ui = &engine::UiSystem::Install(*e);
    events = e->GetSystem<engine::EventSystem>();
    engine::GameObject* root = e->CreateObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    canvas = root->AddComponent<engine::Canvas>();
  }

  // An object under parent (the canvas when null) with a rectangle anchored at one point.
  engine::RectTransform* Rect(const std::string& name, Vec2 anchor, Vec2 size, Vec2 position = Vec2(0),
                              engine::Transform* parent = nullptr) {
    engine::GameObject* go = e->CreateObject(name, parent ? parent : &canvas->transform());
    auto* r = go->AddComponent<engine::RectTransform>();
    r->Place(anchor, size, position);
    return r;
  }
  template <class T>
  T* Add(engine::RectTransform* r) {
    return r->gameObject().AddComponent<T>();
  }

  void Frame(int n = 1) { e.Frames(n); }
  void Down(Vec2 p, int finger = 0) { e->input().PointerDown(finger, p); }
  void Move(Vec2 p, int finger = 0) { e->input().PointerMove(finger, p); }
  void Up(Vec2 p, int finger = 0) { e->input().PointerUp(finger, p); }
  // A press and release one frame apart.
  void Tap(Vec2 p, int finger = 0) {
    Down(p, finger);
    Frame();
    Up(p, finger);
    Frame();
  }

  test::TestEngine e;
  engine::UiSystem* ui = nullptr;
  engine::EventSystem* events = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
