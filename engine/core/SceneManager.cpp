#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/assets/AssetPrefetch.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/YamlData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::Pending::Pending() = default;
SceneManager::Pending::~Pending() = default;

SceneManager::~SceneManager() { CancelBackgroundLoad(); }

void SceneManager::CancelBackgroundLoad() {
  if (!async_) return;
  async_->cancel->store(true);
  if (async_->worker.joinable()) async_->worker.join();
  std::unique_ptr<Pending> load = std::move(async_);
  load->build.reset();
  engine_.DiscardStagedScene(std::move(load->staged));
}

void SceneManager::LoadSceneList() {
  const std::filesystem::path file = engine_.assets().Resolve("scenes/scenes.yaml");
  const YAML::Node doc = ParseYamlFile(file, file.string());
  const YAML::Node list = doc.IsMap() ? doc["scenes"] : YAML::Node();
  if (!list || !list.IsSequence() || list.size() == 0)
    throw DataError(file.string(), LineOf(doc), "expected 'scenes:' with a list of scene names");
  std::vector<std::string> names;
  for (const YAML::Node& n : list) {
    if (!n.IsScalar() || n.Scalar().empty())
      throw DataError(file.string(), LineOf(n), "expected a scene name");
    if (engine_.assets().Resolve("scenes/" + n.Scalar() + ".yaml").empty())
      throw DataError(
          file.string(), LineOf(n),
          "scene name '" + n.Scalar() + "' leads outside the assets folder; expected a file name in scenes/");
    names.push_back(n.Scalar());
  }
  sceneList_ = std::move(names);
}

bool SceneManager::HasScene(const std::string& name) const {
  return std::find(sceneList_.begin(), sceneList_.end(), name) != sceneList_.end();
}

std::filesystem::path SceneManager::ScenePath(const std::string& name) const {
  return engine_.assets().Resolve("scenes/" + name + ".yaml");
}

const std::string& SceneManager::activeSceneName() const { return engine_.activeScene().name(); }

void SceneManager::Activate(const std::string& name) {
  Notify(false, name);
  Scene& scene = engine_.ReplaceActiveScene(name);
  // What only the scene that has gone used is let go before the new one takes its memory; what
  // both use is held by the kept objects and the templates, and stays.
  engine_.assets().UnloadUnused();
  SceneLoader::LoadScene(engine_, ScenePath(name), scene);
  std::vector<GameObject*> roots = scene.roots();
  for (GameObject* root : roots) engine_.Activate(*root);
  Log::Info("scene '", name, "' loaded: ", scene.objectCount(), " objects");
  Notify(true, name);
}

bool SceneManager::BuildSlice(Pending& load) {
  if (!load.build) {
    for (const auto& [key, asset] : load.prefetch->assets) load.held.push_back(asset);
    engine_.assets().Adopt(*load.prefetch);
    load.staged = engine_.NewStagedScene(load.op->name_);
    load.build = std::make_unique<SceneBuild>(engine_, AsYaml(*load.document),
                                              ScenePath(load.op->name_).string(), *load.staged);
    *load.document = DataNode();  // the build holds what it still needs
  }
  return load.build->Step(kObjectsPerFrame);
}

void SceneManager::ActivateStaged(Pending& load) {
  const std::string name = load.op->name_;
  Notify(false, name);
  Scene& scene = engine_.ReplaceActiveScene(std::move(load.staged));
  engine_.assets().UnloadUnused();
  load.held.clear();
  std::vector<GameObject*> roots = scene.roots();
  for (GameObject* root : roots) engine_.Activate(*root);
  Log::Info("scene '", name, "' loaded: ", scene.objectCount(), " objects");
  Notify(true, name);
  swappedFrame_ = engine_.time().frameCount;
}

int SceneManager::AddSceneUnloadingListener(SceneListener listener) {
  listeners_.push_back({nextListenerId_, false, std::move(listener)});
  return nextListenerId_++;
}

int SceneManager::AddSceneLoadedListener(SceneListener listener) {
  listeners_.push_back({nextListenerId_, true, std::move(listener)});
  return nextListenerId_++;
}

void SceneManager::RemoveSceneListener(int id) {
  std::erase_if(listeners_, [id](const ListenerEntry& e) { return e.id == id; });
}

void SceneManager::Notify(bool loaded, const std::string& name) {
  // A listener may add or remove listeners (its owner may be destroyed by the load): walk the ids
  // taken before the first call and call only those still registered.
  std::vector<int> ids;
  for (auto& e : listeners_)
    if (e.loaded == loaded) ids.push_back(e.id);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const ListenerEntry& e) { return e.id == id; });
    if (it == listeners_.end()) continue;
    SceneListener call = it->listener;  // the entry may go away during the call
    call(name);
  }
}

void SceneManager::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("scene '", name, "' is not in the scene list");
    return;
  }
  Activate(name);
}

void SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("scene '", name, "' is not in the scene list");
    return;
  }
  requested_ = name;
}

void SceneManager::ReloadActiveScene() { LoadScene(activeSceneName()); }

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncSceneLoad>();
  op->name_ = name;
  if (!HasScene(name)) {
    Log::Error("scene '", name, "' is not in the scene list");
    return op;
  }
  if (async_) {
    Log::Warn("scene '", name, "' not loaded: '", async_->op->name_, "' is still loading");
    return op;
  }
  async_ = std::make_unique<Pending>();
  async_->op = op;
  async_->document = std::make_shared<DataNode>();
  async_->error = std::make_shared<std::string>();
  async_->ready = std::make_shared<std::atomic<bool>>(false);
  async_->cancel = std::make_shared<std::atomic<bool>>(false);
  async_->prefetch = engine_.assets().MakePrefetch();
  async_->startFrame = engine_.time().frameCount;
  // The worker reads files only; objects are built on the main thread.
  const std::filesystem::path file = ScenePath(name);
  auto parse = [file, doc = async_->document, error = async_->error, ready = async_->ready,
                cancel = async_->cancel, prefetch = async_->prefetch] {
    try {
      *doc = AsData(ParseYamlFile(file, file.string()));
      prefetch->Run(AsYaml(*doc), *cancel);
    } catch (const std::exception& e) {
      *error = e.what();
    }
    ready->store(true, std::memory_order_release);
  };
#ifdef __EMSCRIPTEN__
  (void)parse;
  async_->file = file;
#else
  async_->worker = std::thread(parse);
#endif
  return op;
}

#ifdef __EMSCRIPTEN__
// The browser shows a frame only once the code of the frame has returned to it, so the read waits
// until the frame that asked for it (the loading screen's first) has been drawn and shown; then
// the scene file is parsed in one frame and the assets it names are read ahead in the next, the
// loading screen drawn between them.
void SceneManager::ReadStep(Pending& pending) {
  const int step = ++pending.framesEnded;
  if (step < 2 || pending.ready->load()) return;
  try {
    if (step == 2) {
      *pending.document = ParseYamlFile(pending.file, pending.file.string());
      return;
    }
    pending.prefetch->Run(*pending.document, *pending.cancel);
  } catch (const std::exception& e) {
    *pending.error = e.what();
  }
  pending.ready->store(true);
}
#endif

void SceneManager::StartsRan() {
  if (swappedFrame_ && engine_.time().frameCount > swappedFrame_ + 1) {
    swappedFrame_ = 0;
    engine_.assets().DropParsedTemplates();
  }
}

void SceneManager::EndOfFrame() {
  if (async_) {
    AsyncSceneLoad& op = *async_->op;
#ifdef __EMSCRIPTEN__
    ReadStep(*async_);
#endif
    // Waiting from the second frame on: the first frame (drawn at once) never waits, and a run on
    // simulated time sees the same progress on every machine.
    const bool waits = waitForLoads_ && engine_.time().frameCount > async_->startFrame;
    if (waits && async_->worker.joinable()) async_->worker.join();
    if (!async_->ready->load(std::memory_order_acquire)) {
      if (!waitForLoads_) op.progress_ = std::max(op.progress_, 0.85f * async_->prefetch->progress());
      op.progress_ = std::min(op.progress_, 0.85f);
    } else {
      if (async_->worker.joinable()) async_->worker.join();
      bool built = false;
      if (async_->error->empty()) {
        try {
          built = BuildSlice(*async_);
        } catch (...) {
          CancelBackgroundLoad();
          throw;
        }
        op.progress_ = built ? 0.9f : 0.85f + 0.05f * async_->build->progress();
      } else if (op.allowSceneActivation) {
        const std::string error = *async_->error;
        CancelBackgroundLoad();
        throw DataError(ScenePath(op.name_).string(), 0, error);
      }
      if (built && op.allowSceneActivation) {
        std::unique_ptr<Pending> done = std::move(async_);
        ActivateStaged(*done);
        op.progress_ = 1;
        op.done_ = true;
        requested_.clear();
        return;
      }
    }
  }
  if (!requested_.empty()) {
    std::string name = std::move(requested_);
    requested_.clear();
    Activate(name);
  }
}

}  // namespace engine
