#pragma once
// The runtime: owns the scenes, the frame clock, input, the random source, the routines and the
// subsystems, and runs the frame. Everything runs on one thread.
//
// Frame order (Step): pending Starts; physics steps (FixedUpdate, then the systems' physics step
// with its contacts, then NextPhysicsStep routines) as many as the scaled time asks for; Update;
// frame routines (NextFrame, Seconds, SecondsRealtime, Until); LateUpdate; the systems' render;
// EndOfFrame routines; due destructions; a pending scene load; input cleared for the next frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/EventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"

namespace engine {

class Assets;
class SceneManager;
class JsonWriter;

// A subsystem that joins the frame (physics, renderer, audio, UI). Added to the engine once.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // One physics step of dt scaled seconds, after every FixedUpdate of the step.
  virtual void PhysicsStep(float /*dt*/) {}
  // After LateUpdate: draw, mix, present.
  virtual void Render() {}
  // An object is about to be freed (its components have had OnDestroy).
  virtual void ObjectDestroyed(GameObject&) {}
};

struct EngineOptions {
  std::filesystem::path assetsDir = "assets";
  uint64_t seed = 0x5eed;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return options_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  // Typed announcements between the game's layers (see EventChannel.h).
  EventChannel& events() { return events_; }
  // The single instances of this engine's objects (see InstanceRegistry.h).
  InstanceRegistry& instances() { return instances_; }
  // What lasts for this run of the app (see RunState.h).
  RunState& run() { return run_; }

  // The engine the code runs under: the one inside Step (or loading a scene, or being torn
  // down), else the engine made last of those alive; nullptr when there is none. A static
  // Instance() reads its manager through it, so a new engine never sees an old one's objects.
  static Engine* Current();
  Assets& assets() { return *assets_; }
  SceneManager& scenes() { return *sceneManager_; }

  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene() { return *persistentScene_; }

  // ---- objects ------------------------------------------------------------------------------
  // A new active object in the active scene (or under parent, in the parent's scene).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A deep copy of original (a scene object or a template prototype): reflected fields copied,
  // references inside the copied tree pointed at the copies. The clone keeps original's local
  // pose under parent, or the given world pose.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  // At the end of this frame, or once delay seconds of scaled time have passed.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  // Keeps a root object (the root of object's tree) across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // ---- lookup over the loaded and the kept objects -----------------------------------------
  // An active object by name, or by "A/B" path from a root.
  GameObject* Find(std::string_view nameOrPath);
  GameObject* FindWithTag(std::string_view tag);
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  template <class T>
  T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  // Calls visit for every object of the loaded and kept scenes, depth-first.
  void ForEachObject(const std::function<void(GameObject&)>& visit);
  size_t objectCount() const;

  // ---- the frame ----------------------------------------------------------------------------
  // Runs one frame of realDeltaSeconds of real time.
  void Step(float realDeltaSeconds);
  void SetApplicationPaused(bool paused);
  // Sends OnApplicationQuit to every component; the app then ends.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // ---- systems ------------------------------------------------------------------------------
  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back({std::type_index(typeid(T)), std::move(system)});
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  // ---- state dump (--dump-state) ------------------------------------------------------------
  void AddStateWriter(std::string key, std::function<void(JsonWriter&)> writer);
  void RemoveStateWriter(const std::string& key);
  std::string DumpState();

  // ---- used by scene loading ----------------------------------------------------------------
  Scene& prototypes() { return *prototypes_; }
  // Wakes, enables and queues Start for the components of a freshly built tree.
  void Activate(GameObject& root);
  // Replaces the loaded scene with a new, empty one of that name (the old one is destroyed).
  Scene& ReplaceActiveScene(std::string name);
  // A scene to build while the loaded one runs: its objects neither run nor are found by lookups
  // until it replaces the loaded scene (their components wake up at Activate).
  std::unique_ptr<Scene> NewStagedScene(std::string name);
  Scene& ReplaceActiveScene(std::unique_ptr<Scene> staged);
  // Destroys a staged scene's objects (a load given up).
  void DiscardStagedScene(std::unique_ptr<Scene> staged);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  struct PhaseList {
    std::vector<Component*> items;
    bool needsCompaction = false;
  };

  void TearDown();
  void ComponentAdded(Component& c);
  void RefreshComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void RunPendingStarts();
  static void InsertBySequence(std::vector<Component*>& list, Component* c, uint64_t seq);
  void Dispatch(PhaseList& list, void (Component::*hook)());
  void ProcessDestroys();
  void DestroyNow(GameObject& go);
  void DestroyNow(Component& c);
  void MarkTreeDestroyed(GameObject& go);
  void Compact();
  void Unload(Scene& scene);
  GameObject& NewObject(std::string name, Scene& scene, Transform* parent);
  GameObject& CloneTree(const GameObject& original, Scene& scene, class CloneContext& ctx);
  // A copy of original's tree in scene (under parent when given), not yet activated.
  GameObject& InstantiateInto(const GameObject& original, Scene& scene, Transform* parent);
  // Recomputes activeInHierarchy over a tree that was built while components waited.
  void SettleActive(GameObject& root);
  void MoveToScene(GameObject& go, Scene& scene);
  friend class SceneLoader;
  friend class SceneBuild;
  friend class Assets;
  friend class CurrentEngineScope;

  EngineOptions options_;
  Time time_;
  Input input_;
  Random random_;
  EventChannel events_;
  InstanceRegistry instances_;
  RunState run_;
  RoutineScheduler routines_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<SceneManager> sceneManager_;
  std::unique_ptr<Scene> prototypes_;
  std::unique_ptr<Scene> persistentScene_;
  std::unique_ptr<Scene> activeScene_;
  std::vector<SystemEntry> systems_;

  std::vector<std::unique_ptr<GameObject>> objects_;  // every object of every scene
  int building_ = 0;  // > 0 while a tree is being built: components wait for Activate

  PhaseList fixedUpdate_, update_, lateUpdate_;
  std::vector<Component*> pendingStart_;
  std::vector<Object*> destroyQueue_;  // GameObjects and Components whose destruction is due
  std::vector<std::pair<Ref<Object>, double>> delayed_;  // delayed destructions: what, when
  uint64_t nextSequence_ = 1;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool inStep_ = false;
  std::vector<std::pair<std::string, std::function<void(JsonWriter&)>>> stateWriters_;
};

// Makes an engine the current one for a stretch of work (its frame, a load, its teardown), and
// gives the previous one back afterwards.
class CurrentEngineScope {
 public:
  explicit CurrentEngineScope(Engine& engine);
  ~CurrentEngineScope();
  CurrentEngineScope(const CurrentEngineScope&) = delete;
  CurrentEngineScope& operator=(const CurrentEngineScope&) = delete;

 private:
  Engine* previous_;
};

// The current engine's instance of T, or nullptr.
template <class T>
T* CurrentInstance() {
  Engine* e = Engine::Current();
  return e ? e->instances().Get<T>() : nullptr;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  ForEachObject([&](GameObject& go) {
    if (found || (!includeInactive && !go.activeInHierarchy())) return;
    if (auto* c = go.GetComponent<T>(); c && (includeInactive || c->enabled())) found = c;
  });
  return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  ForEachObject([&](GameObject& go) {
    if (!includeInactive && !go.activeInHierarchy()) return;
    for (auto& c : go.components())
      if (auto* t = dynamic_cast<T*>(c.get());
          t && !c->IsDestroyRequested() && (includeInactive || c->enabled()))
        out.push_back(t);
  });
  return out;
}

}  // namespace engine
