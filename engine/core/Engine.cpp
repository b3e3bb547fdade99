/*
 * Builds object trees, wakes their components, runs the frame and frees what was destroyed. A tree
 * is built while building_ is above zero, which holds callbacks back; Activate then wakes its
 * components, and RefreshComponent keeps each one's live_ flag in step with its enabled and active
 * state. Live components wait in pendingStart_, and only after Start do they enter the per-phase
 * lists that Step dispatches. Destroy just marks and queues; ProcessDestroys later runs the
 * callbacks, drops the raw pointers held in the lists and frees the memory, in that order.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {

// ---- the current engine ----------------------------------------------------------------------
// Everything runs on one thread (see Engine.h), so plain statics are enough.

namespace {
// A function-local static is built on first use, so an engine made during static initialisation
// still finds the list ready. Order matters: the back is the engine made last.
std::vector<Engine*>& LivingEngines() {
  static std::vector<Engine*> living;
  return living;
}
Engine*& RunningEngine() {
  static Engine* running = nullptr;
  return running;
}
}  // namespace

Engine* Engine::Current() {
  // A running engine wins over a newer one: with A and then B alive, code inside A's Step gets A,
  // and code outside any scope gets B.
  if (Engine* running = RunningEngine()) return running;
  const auto& living = LivingEngines();
  return living.empty() ? nullptr : living.back();
}

// previous_ is read in the initialiser, before the body overwrites the slot. Scopes therefore
// nest: a Quit called inside Step hands back the same engine, and the outermost scope hands back
// nullptr.
CurrentEngineScope::CurrentEngineScope(Engine& engine) : previous_(RunningEngine()) {
  RunningEngine() = &engine;
}
CurrentEngineScope::~CurrentEngineScope() { RunningEngine() = previous_; }

// Members are built in the order the class declares them, so options_ is filled before the seed
// and the assets folder are read from it, and time_ exists before the scheduler that is given it.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      routines_(time_),
      assets_(std::make_unique<Assets>(*this, options_.assetsDir)),
      sceneManager_(std::make_unique<SceneManager>(*this)),
      prototypes_(std::make_unique<Scene>(*this, "Prototypes", Scene::Kind::Prototypes)),
      persistentScene_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", Scene::Kind::Persistent)),
      activeScene_(std::make_unique<Scene>(*this, "Untitled", Scene::Kind::Loaded)) {
  LivingEngines().push_back(this);
}

Engine::~Engine() {
  {
    // The objects' OnDestroy still reach this engine's managers, and no other engine's.
    CurrentEngineScope current(*this);
    TearDown();
  }
  // Removal is by value, not from the back, so engines may be destroyed in any order. It comes
  // after the teardown, while which the engine is still listed.
  std::erase(LivingEngines(), this);
}

void Engine::TearDown() {
  // Scenes are emptied before systems are dropped because destroying an object calls
  // ObjectDestroyed on every system.
  sceneManager_->CancelBackgroundLoad();
  Unload(*activeScene_);
  Unload(*persistentScene_);
  Unload(*prototypes_);
  routines_.Collect();
  // Systems may hold resources owned by objects' assets; objects are gone before systems.
  while (!systems_.empty()) systems_.pop_back();
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, Scene& scene, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, scene, std::move(name));
  GameObject& go = *owned;
  // The object remembers its slot in objects_, so ProcessDestroys can remove it without searching.
  // Whoever moves an entry must update this index.
  go.storageIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    go.transform_.parent_ = parent;
    // Parent and child point at each other and both links are set here. An object with a parent is
    // not listed as a root of its scene; one without a parent is.
    parent->children_.push_back(&go.transform_);
    go.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    scene.AddRoot(go);
  }
  return go;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  return &NewObject(std::move(name), parent ? parent->gameObject().scene() : *activeScene_, parent);
}

// Rewrites only the scene pointers of the tree. The scenes' root lists are left to the caller.
void Engine::MoveToScene(GameObject& go, Scene& scene) {
  go.scene_ = &scene;
  for (Transform* c : go.transform_.children()) MoveToScene(c->gameObject(), scene);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The whole tree moves, whichever object in it was passed, since a scene lists only roots and a
  // child cannot stay behind in another scene.
  GameObject& root = object->transform().root().gameObject();
  if (&root.scene() == persistentScene_.get()) return;
  if (!root.scene().runs()) return;
  // The root must leave its old list first: after MoveToScene, root.scene() already names the
  // persistent scene.
  root.scene().RemoveRoot(root);
  MoveToScene(root, *persistentScene_);
  persistentScene_->AddRoot(root);
}

// First of two cloning passes: it copies the structure and records original-to-copy pairs in
// ctx.map. Field values wait for CopyFields, because a field of the first child may refer to the
// second child, whose copy does not exist yet.
GameObject& Engine::CloneTree(const GameObject& original, Scene& scene, CloneContext& ctx) {
  GameObject& copy = NewObject(original.name(), scene, nullptr);
  scene.RemoveRoot(copy);  // linked by the caller
  ctx.map[&original] = &copy;
  copy.tag_ = original.tag_;
  copy.layer = original.layer;
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  // Keeps AddComponent from waking the new component before its fields are copied. It is a
  // counter, not a flag, so it nests inside the caller's own build.
  ++building_;
  for (auto& c : original.components_) {
    if (c->IsDestroyRequested()) continue;
    Component* cc = copy.AddComponent(*c->type_);
    // A component that could not be added gets no map entry, and CopyFields then passes over its
    // original.
    if (!cc) continue;
    cc->enabled_ = c->enabled_;
    ctx.map[c.get()] = cc;
  }
  --building_;
  for (Transform* child : original.transform_.children()) {
    GameObject& cc = CloneTree(child->gameObject(), scene, ctx);
    cc.transform_.parent_ = &copy.transform_;
    copy.transform_.children_.push_back(&cc.transform_);
  }
  return copy;
}

// Second cloning pass. It walks the original tree and finds each destination through the map, so
// by now every reference within the tree can be resolved to its copy.
static void CopyFields(const GameObject& original, CloneContext& ctx) {
  for (auto& c : original.components()) {
    auto it = ctx.map.find(c.get());
    if (it == ctx.map.end()) continue;
    auto* dst = static_cast<Component*>(it->second);
    for (auto& f : c->type().fields) f.copy(*dst, *c, ctx);
  }
  for (const Transform* child : original.transform().children()) CopyFields(child->gameObject(), ctx);
}

GameObject& Engine::InstantiateInto(const GameObject& original, Scene& scene, Transform* parent) {
  CloneContext ctx;
  // Covers both passes, so no component wakes between being created and receiving its fields.
  ++building_;
  GameObject& copy = CloneTree(original, scene, ctx);
  CopyFields(original, ctx);
  --building_;
  if (parent) {
    copy.transform_.parent_ = parent;
    parent->children_.push_back(&copy.transform_);
  } else {
    scene.AddRoot(copy);
  }
  // Needs the parent link made just above, since the copy's active state depends on where it
  // hangs.
  SettleActive(copy);
  // The pose and the parent were written straight into the transform's fields, so it has to be
  // told that they changed.
  copy.transform_.Invalidate();
  return copy;
}

void Engine::SettleActive(GameObject& root) {
  // Built trees start with activeInHierarchy true everywhere; recompute it from the tree's place.
  std::function<void(GameObject&, bool)> settle = [&](GameObject& g, bool parentActive) {
    // An inactive ancestor switches off everything below it: a child with activeSelf_ true under
    // an inactive parent still ends up false.
    g.activeInHierarchy_ = parentActive && g.activeSelf_;
    for (Transform* c : g.transform_.children()) settle(c->gameObject(), g.activeInHierarchy_);
  };
  Transform* parent = root.transform_.parent();
  // A tree without a parent is treated as if it hung under an active one, so only the root's own
  // activeSelf_ counts.
  settle(root, parent ? parent->gameObject().activeInHierarchy() : true);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  Scene& scene = parent ? parent->gameObject().scene() : *activeScene_;
  GameObject& copy = InstantiateInto(original, scene, parent);
  // During an outer build the copy stays asleep, and whoever raised building_ has to call
  // Activate.
  if (building_ == 0) Activate(copy);
  return &copy;
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  ++building_;  // place it before anything wakes up
  GameObject* copy = Instantiate(original, parent);
  --building_;
  // The pose is set before Activate, so Awake already sees the final position. If building_ was 1
  // on entry it is 1 again here, and waking is still left to the outer builder.
  copy->transform().SetPositionAndRotation(position, rotation);
  if (building_ == 0) Activate(*copy);
  return copy;
}

void Engine::Activate(GameObject& root) {
  CurrentEngineScope current(*this);
  // The components are gathered before any callback runs, because Awake may add components or
  // children and so change the lists being walked. Those additions are not in this list; they wake
  // through ComponentAdded or their own Activate.
  std::vector<Component*> all;
  std::function<void(GameObject&)> collect = [&](GameObject& g) {
    for (auto& c : g.components_) all.push_back(c.get());
    for (Transform* t : g.transform_.children()) collect(t->gameObject());
  };
  collect(root);
  // Awake for everything first, so that OnEnable and Start see their siblings set up.
  for (Component* c : all)
    if (!c->IsDestroyRequested() && !c->awoken_ && c->gameObject_->activeInHierarchy_ &&
        c->gameObject_->scene_->runs() && !c->gameObject_->IsDestroyRequested()) {
      // Set before the call, so that a refresh triggered from inside Awake does not run Awake a
      // second time.
      c->awoken_ = true;
      c->Awake();
    }
  // Components on inactive objects come through here too. RefreshComponent leaves them asleep, and
  // a later refresh wakes them once their object is active.
  for (Component* c : all)
    if (!c->IsDestroyRequested()) RefreshComponent(*c);
}

// ---- lifecycle -------------------------------------------------------------------------------

void Engine::ComponentAdded(Component& c) {
  // Numbers are given out in creation order and never reused, which makes them a stable sort key
  // for Start and for each phase.
  c.sequence_ = nextSequence_++;
  if (building_ == 0) RefreshComponent(c);
}

// Compares what the component should be with what it is and runs only the callbacks needed to
// close the gap. Calling it again with nothing changed does nothing.
void Engine::RefreshComponent(Component& c) {
  if (building_ > 0 && !c.awoken_) return;  // Activate() will see to it
  GameObject& go = *c.gameObject_;
  bool runs = go.scene_->runs() && !go.IsDestroyRequested() && !c.IsDestroyRequested();
  if (runs && go.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake may have destroyed the component or its object, so the answer is worked out again.
    // enabled_ is read after this as well: a component that clears it in Awake gets no OnEnable.
    runs = !go.IsDestroyRequested() && !c.IsDestroyRequested();
  }
  bool shouldBeLive = runs && go.activeInHierarchy_ && c.enabled_;
  if (shouldBeLive && !c.live_)
    EnableComponent(c);
  else if (!shouldBeLive && c.live_)
    DisableComponent(c);
}

void Engine::EnableComponent(Component& c) {
  // Set before OnEnable so that a nested refresh sees the component as live and does not enable it
  // twice.
  c.live_ = true;
  c.OnEnable();
  // startQueued_ keeps a component that is switched off and on again before its Start from being
  // queued twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
}

void Engine::DisableComponent(Component& c) {
  c.live_ = false;
  // Routines are stopped for good here; enabling the component again does not resume them.
  routines_.StopAll(&c);
  c.OnDisable();
}

// Keeps the list sorted by sequence. The newest component usually just goes to the back;
// otherwise, with 3, 7 and 9 in the list, 5 goes in before 7.
void Engine::InsertBySequence(std::vector<Component*>& list, Component* c, uint64_t seq) {
  if (list.empty() || list.back()->sequence_ < seq) {
    list.push_back(c);
    return;
  }
  auto it = std::upper_bound(list.begin(), list.end(), seq,
                             [](uint64_t s, Component* x) { return s < x->sequence_; });
  list.insert(it, c);
}

void Engine::RunPendingStarts() {
  // Start may create or enable further components, which land in the emptied pendingStart_ and are
  // handled by the next turn, before this call returns.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::sort(batch.begin(), batch.end(),
              [](Component* a, Component* b) { return a->sequence_ < b->sequence_; });
    for (Component* c : batch) {
      // Cleared before the checks below, so a component skipped for being disabled can be queued
      // again by its next OnEnable.
      c->startQueued_ = false;
      if (c->started_ || c->IsDestroyRequested()) continue;
      if (!c->live_) continue;  // disabled before its first frame: queued again when enabled
      c->started_ = true;
      c->Start();
      if (c->IsDestroyRequested()) continue;
      // Joining the phase lists only after Start guarantees that no per-frame hook runs before it.
      // A component stays listed while disabled, and Dispatch passes over it.
      if (c->phases_ && !c->listed_) {
        c->listed_ = true;
        if (c->phases_ & Component::kFixedUpdate) InsertBySequence(fixedUpdate_.items, c, c->sequence_);
        if (c->phases_ & Component::kUpdate) InsertBySequence(update_.items, c, c->sequence_);
        if (c->phases_ & Component::kLateUpdate) InsertBySequence(lateUpdate_.items, c, c->sequence_);
      }
    }
  }
}

void Engine::Dispatch(PhaseList& list, void (Component::*hook)()) {
  // The list never grows during a pass (new components join at the next frame's start), and
  // destroyed ones leave it only between frames, so plain indexing is safe.
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    // Checked at the moment of the call, so a component disabled or destroyed by an earlier one in
    // the same pass is skipped.
    if (c->live_ && !c->destroyRequested_) (c->*hook)();
  }
}

// ---- destruction -----------------------------------------------------------------------------

void Engine::MarkTreeDestroyed(GameObject& go) {
  go.destroyRequested_ = true;
  for (auto& c : go.components_) c->destroyRequested_ = true;
  for (Transform* t : go.transform_.children()) MarkTreeDestroyed(t->gameObject());
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!object || object->IsDestroyRequested()) return;
  if (delay > 0) {
    // The target is not marked yet and keeps running until it is due. At time 10 with a delay of 2
    // it goes once the scaled clock reaches 12, so a time scale of 0 holds it back.
    delayed_.push_back({Ref<Object>(object), time_.time + delay});
    return;
  }
  MarkTreeDestroyed(*object);
  // Only the top of the tree is queued; its descendants are found through the transforms when the
  // batch is processed.
  destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component, float delay) {
  if (!component || component->IsDestroyRequested()) return;
  if (delay > 0) {
    delayed_.push_back({Ref<Object>(component), time_.time + delay});
    return;
  }
  component->destroyRequested_ = true;
  destroyQueue_.push_back(component);
}

void Engine::DestroyNow(Component& c) {
  if (c.live_) {
    c.live_ = false;
    routines_.StopAll(&c);
    c.OnDisable();
  }
  // Repeated outside the condition to cover components that were not live, as well as anything
  // OnDisable may have set going.
  routines_.StopAll(&c);
  // A component that never woke gets no OnDestroy. Clearing the flag keeps a second visit from
  // sending it twice.
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
}

// Order within a tree: this object's OnDisable, then the children completely, then this object's
// OnDestroy, so a parent can still rely on its own state while its children go. A child queued
// separately in the same batch may be visited twice; the cleared flags keep its callbacks from
// repeating.
void Engine::DestroyNow(GameObject& go) {
  for (auto& c : go.components_) {
    if (c->live_) {
      c->live_ = false;
      routines_.StopAll(c.get());
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < go.transform_.children().size(); ++i)
    DestroyNow(go.transform_.children()[i]->gameObject());
  for (auto& c : go.components_) {
    routines_.StopAll(c.get());
    if (c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->ObjectDestroyed(go);
}

void Engine::Compact() {
  auto gone = [](Component* c) { return c->destroyRequested_; };
  std::erase_if(fixedUpdate_.items, gone);
  std::erase_if(update_.items, gone);
  std::erase_if(lateUpdate_.items, gone);
  std::erase_if(pendingStart_, gone);
}

void Engine::ProcessDestroys() {
  if (!delayed_.empty()) {
    for (size_t i = 0; i < delayed_.size();) {
      Object* o = delayed_[i].first.get();
      // The Ref reads null once its target has been freed by other means, and the entry is simply
      // dropped.
      if (!o) {
        delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (time_.time >= delayed_[i].second) {
        // The entry leaves the list before Destroy is called, and i stays put because the next
        // entry has moved into its place. The object joins destroyQueue_ and is freed by the loop
        // below in this same call.
        delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        if (auto* go = dynamic_cast<GameObject*>(o))
          Destroy(go);
        else
          Destroy(static_cast<Component*>(o));
        continue;
      }
      ++i;
    }
  }
  // OnDisable and OnDestroy may destroy more objects. Those go into the emptied queue and are
  // taken by the next turn, so nothing queued is left over on return.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue_);
    // Callbacks first (they may queue more), then unlink and free.
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    for (Object* o : batch) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        objects.push_back(go);
        DestroyNow(*go);
      } else {
        auto* c = static_cast<Component*>(o);
        components.push_back(c);
        DestroyNow(*c);
      }
    }
    // The phase lists and the scheduler must let go of the components before the memory below is
    // freed, or they would keep dangling pointers.
    Compact();
    routines_.Collect();
    for (Component* c : components) {
      // The component's object may be going in this same batch; then it is freed with it.
      GameObject& owner = *c->gameObject_;
      if (owner.IsDestroyRequested()) continue;
      auto& list = owner.components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    for (GameObject* go : objects) {
      // Only the destroyed tops are unlinked from what survives; links inside a doomed tree go
      // with it.
      Transform& t = go->transform_;
      if (t.parent_) {
        std::erase(t.parent_->children_, &t);
      } else {
        go->scene_->RemoveRoot(*go);
      }
    }
    // Free whole trees: collect every descendant of the destroyed objects.
    std::vector<GameObject*> doomed;
    std::function<void(GameObject&)> gather = [&](GameObject& g) {
      doomed.push_back(&g);
      for (Transform* c : g.transform_.children()) gather(c->gameObject());
    };
    for (GameObject* go : objects) gather(*go);
    // Sorting by address lets unique drop repeats, so no object is freed twice. It also means
    // objects are freed in address order, not parents before children.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (GameObject* g : doomed) {
      size_t idx = g->storageIndex_;
      if (idx >= objects_.size() || objects_[idx].get() != g) continue;
      std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
      // Fills the gap with the last entry instead of shifting: removing slot 1 of 5 moves the
      // object in slot 4 to slot 1 and sets its index to 1. The order of objects_ therefore means
      // nothing.
      if (idx != objects_.size() - 1) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->storageIndex_ = idx;
      }
      objects_.pop_back();
      // Some children may already have been freed, so the list is emptied before the transform is
      // destroyed.
      owned->transform_.children_.clear();
      owned.reset();
    }
  }
}

void Engine::Unload(Scene& scene) {
  // A copy, since processing the destructions removes roots from the scene's own list.
  // ProcessDestroys then handles everything that is due, not only this scene's objects.
  std::vector<GameObject*> roots = scene.roots();
  for (GameObject* r : roots) Destroy(r);
  ProcessDestroys();
}

Scene& Engine::ReplaceActiveScene(std::string name) {
  CurrentEngineScope current(*this);
  Unload(*activeScene_);
  activeScene_ = std::make_unique<Scene>(*this, std::move(name), Scene::Kind::Loaded);
  return *activeScene_;
}

std::unique_ptr<Scene> Engine::NewStagedScene(std::string name) {
  return std::make_unique<Scene>(*this, std::move(name), Scene::Kind::Staged);
}

Scene& Engine::ReplaceActiveScene(std::unique_ptr<Scene> staged) {
  // The old scene's OnDestroy callbacks finish before the staged scene takes its place. Nothing in
  // the staged scene is woken here; that is left to Activate.
  Unload(*activeScene_);
  activeScene_ = std::move(staged);
  activeScene_->kind_ = Scene::Kind::Loaded;
  return *activeScene_;
}

void Engine::DiscardStagedScene(std::unique_ptr<Scene> staged) {
  if (staged) Unload(*staged);
}

// ---- lookup ----------------------------------------------------------------------------------

namespace {
// Indexes, not iterators and not a copy of the list: a lookup runs every frame, and an object
// created by the visitor only lengthens the list it walks.
void WalkTree(GameObject& g, const std::function<void(GameObject&)>& visit) {
  // Visited before its children are read, so children that visit adds to g are walked too.
  visit(g);
  const auto& children = g.transform().children();
  for (size_t i = 0; i < children.size(); ++i) WalkTree(children[i]->gameObject(), visit);
}
}  // namespace

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) {
  // The loaded scene comes first, so a single-object lookup prefers its objects to kept ones.
  // Prototypes and staged scenes are left out.
  for (Scene* s : {activeScene_.get(), persistentScene_.get()}) {
    const std::vector<GameObject*>& roots = s->roots();
    for (size_t i = 0; i < roots.size(); ++i) WalkTree(*roots[i], visit);
  }
}

size_t Engine::objectCount() const { return activeScene_->objectCount() + persistentScene_->objectCount(); }

GameObject* Engine::Find(std::string_view nameOrPath) {
  if (nameOrPath.find('/') != std::string_view::npos) {
    // One match is taken from each scene; if it is inactive, the search moves on to the kept scene
    // rather than looking for another match in the same one.
    for (Scene* s : {activeScene_.get(), persistentScene_.get()})
      if (GameObject* g = s->FindPath(nameOrPath); g && g->activeInHierarchy()) return g;
    return nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& g) {
    // The walk cannot be cut short, so the found check keeps the first match while the remaining
    // objects are still visited.
    if (!found && g.activeInHierarchy() && !g.IsDestroyRequested() && g.name() == nameOrPath) found = &g;
  });
  return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& g) {
    if (!found && g.activeInHierarchy() && !g.IsDestroyRequested() && g.CompareTag(tag)) found = &g;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& g) {
    if (g.activeInHierarchy() && !g.IsDestroyRequested() && g.CompareTag(tag)) out.push_back(&g);
  });
  return out;
}

// ---- the frame -------------------------------------------------------------------------------

void Engine::Step(float realDeltaSeconds) {
  CurrentEngineScope current(*this);
  inStep_ = true;
  realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDeltaSeconds;
  time_.unscaledTime += realDeltaSeconds;
  time_.realtimeSinceStartup += realDeltaSeconds;
  const float scale = std::max(0.0f, time_.timeScale);
  // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a real frame of
  // 0.3 seconds gives dt 0.05, while the unscaled clocks advance by the full 0.3.
  const float dt = std::min(realDeltaSeconds, time_.maximumDeltaTime) * scale;
  time_.deltaTime = dt;
  time_.time += dt;

  RunPendingStarts();
  sceneManager_->StartsRan();

  if (time_.fixedDeltaTime > 0 && scale > 0) {
    fixedAccumulator_ += dt;
    const double step = time_.fixedDeltaTime;
    // Whole steps are taken and the rest is carried over: with a step of 0.02, a carried 0.005
    // plus a dt of 0.045 gives two steps and leaves 0.01. The small tolerance lets a sum that
    // rounding left just short of a step still count as one.
    while (fixedAccumulator_ + 1e-7 >= step) {
      fixedAccumulator_ -= step;
      time_.inFixedStep = true;
      // Code inside the step reads the fixed step as deltaTime; the frame's own value is put back
      // before Update runs.
      time_.deltaTime = time_.fixedDeltaTime;
      time_.fixedTime += step;
      Dispatch(fixedUpdate_, &Component::FixedUpdate);
      for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->PhysicsStep(time_.fixedDeltaTime);
      routines_.ResumePhysicsStep();
      time_.inFixedStep = false;
      time_.deltaTime = dt;
      // Components created during this step get their Start now, in time for the next step and for
      // this frame's Update.
      RunPendingStarts();
    }
  } else if (time_.fixedDeltaTime <= 0) {
    fixedAccumulator_ = 0;
  }

  Dispatch(update_, &Component::Update);
  routines_.ResumeFrame();
  Dispatch(lateUpdate_, &Component::LateUpdate);
  // By index: a system may add another one from inside its callback (a service on first use).
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Render();
  routines_.ResumeEndOfFrame();

  // Freeing waits until all hooks, rendering and routines of the frame are done, so pointers to
  // objects destroyed during the frame stay valid up to here.
  ProcessDestroys();
  routines_.Collect();
  sceneManager_->EndOfFrame();
  input_.EndFrame();
  inStep_ = false;
}

void Engine::SetApplicationPaused(bool paused) {
  CurrentEngineScope current(*this);
  // Gathered first, because a callback may add objects or components while the scenes would still
  // be walked. Only live components are told.
  std::vector<Component*> all;
  ForEachObject([&](GameObject& g) {
    for (auto& c : g.components_)
      if (c->live_) all.push_back(c.get());
  });
  for (Component* c : all) c->OnApplicationPause(paused);
}

void Engine::Quit() {
  CurrentEngineScope current(*this);
  if (quitRequested_) return;
  // Set before the callbacks, so calling Quit from inside one returns at once.
  quitRequested_ = true;
  std::vector<Component*> all;
  ForEachObject([&](GameObject& g) {
    for (auto& c : g.components_)
      if (c->awoken_) all.push_back(c.get());
  });
  for (Component* c : all) c->OnApplicationQuit();
}

// ---- state dump ------------------------------------------------------------------------------

void Engine::AddStateWriter(std::string key, std::function<void(JsonWriter&)> writer) {
  for (auto& [k, w] : stateWriters_)
    if (k == key) {
      // An existing key is replaced in place, so it keeps its position in the dump.
      w = std::move(writer);
      return;
    }
  stateWriters_.emplace_back(std::move(key), std::move(writer));
}

void Engine::RemoveStateWriter(const std::string& key) {
  std::erase_if(stateWriters_, [&](auto& p) { return p.first == key; });
}

std::string Engine::DumpState() {
  JsonWriter w;
  w.BeginObject();
  w.Field("scene", sceneManager_->activeSceneName());
  w.Field("frame", time_.frameCount);
  w.Field("time", time_.time);
  w.Field("realTime", time_.realtimeSinceStartup);
  w.Field("objects", static_cast<int64_t>(objectCount()));
  w.Key("screen").BeginArray().Number(input_.screenWidth()).Number(input_.screenHeight()).EndArray();
  for (auto& [key, writer] : stateWriters_) {
    w.Key(key);
    // The key is already written, so each writer has to add exactly one value for the JSON to stay
    // well formed.
    writer(w);
  }
  w.EndObject();
  return w.str();
}

}  // namespace engine
