#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The nearest active handler of kind I from object up through its parents.
template <class I>
I* FindHandler(GameObject* object, GameObject** owner = nullptr) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject().components()) {
      if (auto* h = dynamic_cast<I*>(c.get()); h && c->isActiveAndEnabled() && !c->IsDestroyRequested()) {
        if (owner) *owner = &t->gameObject();
        return h;
      }
    }
  }
  if (owner) *owner = nullptr;
  return nullptr;
}

// The handler of kind I on exactly this object.
template <class I>
I* HandlerOn(GameObject* object) {
  if (!object || !object->activeInHierarchy()) return nullptr;
  for (auto& c : object->components())
    if (auto* h = dynamic_cast<I*>(c.get()); h && c->enabled() && !c->IsDestroyRequested()) return h;
  return nullptr;
}

// Calls fn for every enabled handler of kind I on exactly this object, in component order, as phone
// engines deliver an event to each component that listens for it (a button and its press feedback
// both hear the press). True when at least one was called.
template <class I, class F>
bool ForEachHandlerOn(GameObject* object, F&& fn) {
  if (!object || !object->activeInHierarchy()) return false;
  bool any = false;
  const auto& components = object->components();
  for (size_t i = 0; i < components.size(); ++i) {  // by index: a handler may add components
    Component* c = components[i].get();
    if (auto* h = dynamic_cast<I*>(c); h && c->enabled() && !c->IsDestroyRequested()) {
      fn(*h);
      any = true;
    }
  }
  return any;
}

}  // namespace

EventSystem::EventSystem(UiSystem& ui) : ui_(ui) {}

GameObject* EventSystem::RaycastObject(Vec2 position) {
  Graphic* g = ui_.Raycast(position);
  return g ? &g->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverUI() {
  Engine& e = ui_.engine();
  const Vec2 pos = e.input().mousePosition();
  if (overFrame_ == e.time().frameCount && overPosition_ == pos) return overResult_;
  ui_.Update();
  overFrame_ = e.time().frameCount;
  overPosition_ = pos;
  overResult_ = ui_.Raycast(pos) != nullptr;
  return overResult_;
}

bool EventSystem::IsPointerOverUI(int fingerId) {
  const Touch* t = ui_.engine().input().FindTouch(fingerId);
  if (!t) return false;
  ui_.Update();
  return ui_.Raycast(t->position) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  selected_ = object;
  if (auto* s = HandlerOn<Selectable>(old)) s->OnDeselect();
  if (auto* s = HandlerOn<Selectable>(object)) s->OnSelect();
}

EventSystem::Pointer* EventSystem::Find(int fingerId) {
  for (auto& p : pointers_)
    if (p.fingerId == fingerId) return &p;
  return nullptr;
}

bool EventSystem::Process() {
  dispatched_ = false;
  const Input& input = ui_.engine().input();
  // Fingers we track that the input no longer has were lost (a scene load, a cancel).
  for (auto& p : pointers_)
    if (p.down && !input.FindTouch(p.fingerId)) Release(p, p.data.position, true);
  std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });

  for (const Touch& t : input.touches()) {
    Pointer* p = Find(t.fingerId);
    if (!p) {
      // A finger seen for the first time is a press, even if it also ended this frame.
      if (t.phase != TouchPhase::Began && t.phase != TouchPhase::Ended) continue;
      pointers_.push_back({t.fingerId, false, {}});
      p = &pointers_.back();
      p->data.fingerId = t.fingerId;
      Press(*p, t.position);
      p = Find(t.fingerId);
    }
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary) {
      if (t.position != p->data.position) Move(*p, t.position);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      if (t.position != p->data.position) Move(*p, t.position);
      Release(*p, t.position, t.phase == TouchPhase::Canceled);
    }
  }
  std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
  ProcessText();
  return dispatched_;
}

void EventSystem::Press(Pointer& p, Vec2 position) {
  PointerEventData& d = p.data;
  p.down = true;
  d = PointerEventData{};
  d.fingerId = p.fingerId;
  d.position = d.pressPosition = position;
  d.eligibleForClick = true;
  GameObject* hit = RaycastObject(position);
  d.pressRaycast = hit;

  // A press outside the selected object clears the selection (the field loses focus).
  GameObject* selectable = nullptr;
  FindHandler<Selectable>(hit, &selectable);
  if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
  if (!hit) return;

  GameObject* pressObject = nullptr;
  if (FindHandler<IPointerDownHandler>(hit, &pressObject)) {
    ForEachHandlerOn<IPointerDownHandler>(pressObject, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    dispatched_ = true;
  }
  if (!pressObject) FindHandler<IPointerClickHandler>(hit, &pressObject);
  d.pointerPress = pressObject;

  GameObject* dragObject = nullptr;
  if (auto* h = FindHandler<IDragHandler>(hit, &dragObject)) {
    d.pointerDrag = dragObject;
    if (auto* init = HandlerOn<IInitializePotentialDragHandler>(dragObject)) {
      init->OnInitializePotentialDrag(d);
      dispatched_ = true;
    }
    (void)h;
  }
}

void EventSystem::Move(Pointer& p, Vec2 position) {
  PointerEventData& d = p.data;
  d.delta = position - d.position;
  d.position = position;
  GameObject* drag = d.pointerDrag.get();
  if (!drag) return;
  if (!d.dragging && glm::length(position - d.pressPosition) >= dragThreshold) {
    d.dragging = true;
    if (auto* h = HandlerOn<IBeginDragHandler>(drag)) h->OnBeginDrag(d);
    dispatched_ = true;
    // A drag of something else than the pressed control (a list under a button) ends the press.
    if (d.pointerPress.get() && d.pointerPress.get() != drag) {
      ForEachHandlerOn<IPointerUpHandler>(d.pointerPress.get(),
                                          [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.pointerPress.reset();
    }
    d.eligibleForClick = false;
  }
  if (d.dragging) {
    if (auto* h = HandlerOn<IDragHandler>(d.pointerDrag.get())) h->OnDrag(d);
    dispatched_ = true;
  }
}

void EventSystem::Release(Pointer& p, Vec2 position, bool canceled) {
  PointerEventData& d = p.data;
  d.position = position;
  p.down = false;
  GameObject* press = d.pointerPress.get();
  if (press) {
    if (ForEachHandlerOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); }))
      dispatched_ = true;
  }
  if (!canceled && d.eligibleForClick && press) {
    // The release casts its own ray: a click needs the finger still over the pressed control.
    GameObject* clickObject = nullptr;
    FindHandler<IPointerClickHandler>(RaycastObject(position), &clickObject);
    if (clickObject == press) {
      if (ForEachHandlerOn<IPointerClickHandler>(press,
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(d); }))
        dispatched_ = true;
    }
  }
  if (d.dragging) {
    if (auto* h = HandlerOn<IEndDragHandler>(d.pointerDrag.get())) h->OnEndDrag(d);
    dispatched_ = true;
  }
  d.dragging = false;
  d.pointerPress.reset();
  d.pointerDrag.reset();
}

void EventSystem::ProcessText() {
  ui_.textInput().Drain(textEvents_);
  if (textEvents_.empty()) return;
  InputField* field = HandlerOn<InputField>(selected_.get());
  if (!field || !field->isFocused()) return;
  for (const TextInput::Event& e : textEvents_) {
    if (!e.text.empty())
      field->ProcessText(e.text);
    else
      field->ProcessKey(e.key);
    dispatched_ = true;
    // A submit ends editing; the rest of the typing goes nowhere.
    if (!field->isFocused()) break;
  }
}

}  // namespace engine
