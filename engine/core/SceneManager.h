#pragma once
// The app's scene list and scene loading. Loads happen between frames (after the frame that
// asked), so no component is destroyed under a running update.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class AssetPrefetch;
class DataNode;
class Engine;
class Scene;
class SceneBuild;

// An asynchronous load: progress climbs to 0.9 while activation is held back, and reaches 1
// (isDone) once allowSceneActivation lets the new scene replace the old one.
class AsyncSceneLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

  // A load that some other code drives (a test, a tool): it reports its own progress.
  static std::shared_ptr<AsyncSceneLoad> Detached(std::string name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name_ = std::move(name);
    return op;
  }
  void SetProgress(float progress) { progress_ = progress; }
  void SetDone() { done_ = true; }

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Reads assets/scenes/scenes.yaml ("scenes: [Loading, MainMenu]"); the first is the entry.
  void LoadSceneList();
  void SetSceneList(std::vector<std::string> names) { sceneList_ = std::move(names); }
  const std::vector<std::string>& sceneList() const { return sceneList_; }
  bool HasScene(const std::string& name) const;
  std::filesystem::path ScenePath(const std::string& name) const;

  // Loads now (between frames only: at start-up and from tests).
  void LoadSceneNow(const std::string& name);
  // Replaces the active scene at the end of the current frame.
  void LoadScene(const std::string& name);
  void ReloadActiveScene();
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
  // Runs on simulated time (headless, screenshots, tests): a background load is waited for at the
  // end of the frame that started it, so that what a run shows never depends on how fast the
  // machine read the files.
  void SetWaitForBackgroundLoads(bool wait) { waitForLoads_ = wait; }
  const std::string& activeSceneName() const;

  // Called by the engine at the end of each frame.
  void EndOfFrame();
  // Called by the engine once the frame's new components have started.
  void StartsRan();
  // Gives up a background load: its worker is joined and what it built is destroyed.
  void CancelBackgroundLoad();

  // Objects a background load builds per frame once its files are read, behind the running
  // scene: enough to keep pace with a loading screen, few enough that no frame stalls.
  static constexpr size_t kObjectsPerFrame = 120;

  // Listeners told the name of the scene being loaded: just before it replaces the active scene,
  // and just after its objects are active. The ids are for RemoveSceneListener.
  using SceneListener = std::function<void(const std::string& sceneName)>;
  int AddSceneUnloadingListener(SceneListener listener);
  int AddSceneLoadedListener(SceneListener listener);
  void RemoveSceneListener(int id);

 private:
  // A background load: the worker parses the scene file, then reads ahead the templates and the
  // assets it names (AssetPrefetch), while the frames go on; then the main thread builds the
  // scene's objects a slice per frame into a staged scene, which replaces the active one when
  // activation is allowed.
  struct Pending {
    Pending();
    ~Pending();
    std::shared_ptr<AsyncSceneLoad> op;
    std::thread worker;
    std::shared_ptr<DataNode> document;
    std::shared_ptr<std::string> error;
    std::shared_ptr<std::atomic<bool>> ready;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<AssetPrefetch> prefetch;
    uint64_t startFrame = 0;
    std::unique_ptr<Scene> staged;
    std::unique_ptr<SceneBuild> build;
    // The read-ahead's assets, held until the staged scene has replaced the old one: what the
    // new scene has not taken yet must not be let go as unused with the old scene.
    std::vector<std::shared_ptr<void>> held;
#ifdef __EMSCRIPTEN__
    // No threads on the web: the main thread reads, one step per frame (ReadStep).
    std::filesystem::path file;
    int framesEnded = 0;
#endif
  };
#ifdef __EMSCRIPTEN__
  void ReadStep(Pending& pending);
#endif
  void Activate(const std::string& name);
  // Builds the next slice of a background load whose files are read; true once it is built.
  bool BuildSlice(Pending& load);
  void ActivateStaged(Pending& load);
  void Notify(bool loaded, const std::string& name);

  struct ListenerEntry {
    int id;
    bool loaded;
    SceneListener listener;
  };
  std::vector<ListenerEntry> listeners_;
  int nextListenerId_ = 1;

  Engine& engine_;
  std::vector<std::string> sceneList_;
  std::string requested_;
  std::unique_ptr<Pending> async_;
  // The frame a background load's scene replaced the old one: its templates parsed ahead and
  // not built once its objects have started (the next frame) are let go in the frame after,
  // which has less to do.
  uint64_t swappedFrame_ = 0;
  bool waitForLoads_ = false;
};

}  // namespace engine
