/*
 * Turns parsed YAML documents into object trees: scenes through SceneBuild, which can spread the
 * work over several Step calls, and templates in one call. Both hand top-level maps to the
 * recursive Builder, whose field reads share one ReadContext per file. References are bound from
 * that context after the last object exists, since a path may name an object further down. If
 * building or binding throws, the roots added since the start are destroyed and the exception goes
 * on to the caller. On success SettleActive comes last, once the scope that raised the build
 * counter has closed.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/YamlData.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

const std::vector<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                              "rotation", "scale", "components", "children", "template"};
const std::vector<std::string> kSceneKeys = {"objects"};

// Objects one file may build, template instances counted whole: far above any real scene, far
// below what a file of nested templates could ask for.
constexpr size_t kMaxObjectsPerFile = 100000;

size_t SubtreeSize(const Transform& t) {
  size_t n = 1;
  for (const Transform* child : t.children()) n += SubtreeSize(*child);
  return n;
}

}  // namespace

// Builds the objects of one file; references are resolved once the whole file stands.
class SceneLoader::Builder {
 public:
  Builder(Engine& engine, Scene& scene, ReadContext& ctx) : engine_(engine), scene_(scene), ctx_(ctx) {}

  // Makes one object and its subtree; a null parent makes it a root. Children listed under a
  // template instance are added beside those the template brought, not matched to them by name.
  GameObject& Build(const YAML::Node& node, Transform* parent) {
    if (!node.IsMap())
      ctx_.Fail(AsData(node), "expected an object (a map with name, components, children...)");
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string key = it->first.Scalar();
      if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
        ctx_.Fail(AsData(it->first), "unknown object key '" + key + "' (" + KnownKeys(kObjectKeys) + ")");
    }
    GameObject* go = nullptr;
    const bool instance = node["template"].IsDefined();
    if (instance) {
      const YAML::Node t = node["template"];
      if (!t.IsScalar() || t.Scalar().empty())
        ctx_.Fail(AsData(t), "expected a template path such as Drones/Kamikaze");
      // Asked before LoadTemplate, so a template met again inside its own file is reported at this
      // line instead of being entered once more.
      if (engine_.assets().TemplateLoading(t.Scalar()))
        ctx_.Fail(AsData(t),
                  "template " + t.Scalar() + " includes itself (directly or through other templates)");
      GameObject* proto = engine_.assets().LoadTemplate(t.Scalar());
      if (!proto) ctx_.Fail(AsData(t), "no template at Resources/" + t.Scalar() + ".yaml");
      // Counted before the copy is made, so the limit stops the file first. The prototype already
      // contains its nested templates: 250 instances of a 400-object template reach 100000 and
      // pass, one more fails.
      Count(t, SubtreeSize(proto->transform()));
      go = &engine_.InstantiateInto(*proto, scene_, parent);
    } else {
      std::string name = "GameObject";
      if (auto n = node["name"]) Codec<std::string>::Read(AsData(n), name, ctx_);
      Count(node, 1);
      go = &engine_.NewObject(std::move(name), scene_, parent);
    }
    ReadObjectKeys(*go, node);
    if (auto comps = node["components"]) ReadComponents(*go, comps, instance);
    if (auto children = node["children"]) {
      if (!children.IsSequence()) ctx_.Fail(AsData(children), "expected a list of objects");
      for (const YAML::Node& child : children) Build(child, &go->transform());
    }
    return *go;
  }
  // Objects built so far, template instances counted whole.
  size_t built() const { return built_; }

 private:
  void Count(const YAML::Node& at, size_t objects) {
    built_ += objects;
    if (built_ > kMaxObjectsPerFile)
      ctx_.Fail(AsData(at), "the file builds more than " + std::to_string(kMaxObjectsPerFile) + " objects");
  }

  // Writes just the keys present in the map, so an instance keeps its template's value for a key
  // left out. Reading the name here is what renames an instance.
  void ReadObjectKeys(GameObject& go, const YAML::Node& node) {
    std::string text;
    if (auto n = node["name"]) {
      Codec<std::string>::Read(AsData(n), text, ctx_);
      go.SetName(text);
    }
    if (auto n = node["tag"]) {
      Codec<std::string>::Read(AsData(n), text, ctx_);
      go.SetTag(text);
    }
    if (auto n = node["layer"]) Codec<int>::Read(AsData(n), go.layer, ctx_);
    if (auto n = node["active"]) {
      bool active = true;
      Codec<bool>::Read(AsData(n), active, ctx_);
      go.SetActive(active);
    }
    Transform& t = go.transform();
    Vec3 v;
    if (auto n = node["position"]) {
      Codec<Vec3>::Read(AsData(n), v, ctx_);
      t.SetLocalPosition(v);
    }
    if (auto n = node["rotation"]) {
      Quat q;
      Codec<Quat>::Read(AsData(n), q, ctx_);
      t.SetLocalRotation(q);
    }
    if (auto n = node["scale"]) {
      Codec<Vec3>::Read(AsData(n), v, ctx_);
      t.SetLocalScale(v);
    }
  }

  void ReadComponents(GameObject& go, const YAML::Node& list, bool instance) {
    if (!list.IsSequence()) ctx_.Fail(AsData(list), "expected a list of components, each with a type");
    for (const YAML::Node& entry : list) {
      // A map without a type gives an undefined node, on which IsScalar would throw yaml-cpp's own
      // exception, so !typeNode is tested first. An entry that is no map gives a null node, which
      // IsScalar turns away.
      const YAML::Node typeNode = entry.IsMap() ? entry[std::string(kComponentTypeKey)] : YAML::Node();
      if (!typeNode || !typeNode.IsScalar())
        ctx_.Fail(AsData(entry), "expected a component: a map with 'type' and its fields");
      const std::string typeName = typeNode.Scalar();
      const ComponentType* type = TypeRegistry::Global().Find(typeName);
      if (!type) ctx_.Fail(AsData(typeNode), "unknown component type '" + typeName + "'");
      Component* c = nullptr;
      // Types are compared by address, so the match is exact. On an instance, two entries of one
      // type both write to the first such component; on a plain object each entry asks for a
      // component of its own.
      if (instance) {
        for (auto& existing : go.components())
          if (&existing->type() == type) {
            c = existing.get();
            break;
          }
      }
      if (!c) c = go.AddComponent(*type);
      if (!c) ctx_.Fail(AsData(typeNode), "component type '" + typeName + "' cannot be created from data");
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string key = it->first.Scalar();
        if (key == kComponentTypeKey) continue;
        if (key == kComponentEnabledKey) {
          bool enabled = true;
          Codec<bool>::Read(AsData(it->second), enabled, ctx_);
          c->SetEnabled(enabled);
          continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field) {
          std::vector<std::string> keys{std::string(kComponentEnabledKey)};
          for (auto& f : type->fields) keys.push_back(f.key);
          ctx_.Fail(AsData(it->first),
                    "unknown field '" + key + "' of " + typeName + " (" + KnownKeys(keys) + ")");
        }
        field->read(*c, AsData(it->second), ctx_);
      }
    }
  }

  Engine& engine_;
  Scene& scene_;
  ReadContext& ctx_;
  size_t built_ = 0;
};

namespace {

// Binds every reference of the file; find maps a path to an object.
template <class Find>
void ResolveReferences(ReadContext& ctx, Find find) {
  // An unknown path and an object that bind refuses are both reported at the line where the
  // reference stood.
  for (auto& ref : ctx.references()) {
    GameObject* target = find(ref.path);
    if (!target) throw DataError(ctx.file(), ref.line, "no object at path '" + ref.path + "'");
    if (!ref.bind(target))
      throw DataError(ctx.file(), ref.line, "object '" + ref.path + "' is not " + ref.expected);
  }
  ctx.references().clear();
}

}  // namespace

// Keeps the engine's build counter right when a DataError unwinds through a build.
struct SceneLoader::BuildScope {
  // A counter, not a flag, so scopes can nest: a second one takes it from 1 to 2 and back to 1.
  explicit BuildScope(Engine& e) : engine(e) { ++engine.building_; }
  ~BuildScope() { --engine.building_; }
  Engine& engine;
};

void SceneLoader::LoadScene(Engine& engine, const std::filesystem::path& file, Scene& scene) {
  const std::string label = file.string();
  BuildScene(engine, ParseYamlFile(file, label), label, scene);
}

void SceneLoader::BuildScene(Engine& engine, const YAML::Node& document, const std::string& fileLabel,
                             Scene& scene) {
  SceneBuild build(engine, document, fileLabel, scene);
  build.Step(SIZE_MAX);
}

// What a build needs between Steps. The nodes share the parsed tree's memory and keep it alive
// after the caller drops its document. builder holds a reference to ctx, so a State must not move;
// it stays put behind the unique_ptr.
class SceneBuild::State {
 public:
  State(Engine& engine, const YAML::Node& doc, std::string fileLabel, Scene& scene)
      : document(doc), ctx(std::move(fileLabel), &engine.assets()), builder(engine, scene, ctx) {}
  YAML::Node document;
  YAML::Node objects;
  ReadContext ctx;
  SceneLoader::Builder builder;
  size_t rootsBefore = 0;
  size_t next = 0;   // the next top-level object to build
  size_t count = 0;  // top-level objects in the file
  std::vector<GameObject*> built;
};

SceneBuild::SceneBuild(Engine& engine, const YAML::Node& document, std::string fileLabel, Scene& scene)
    : engine_(engine), scene_(scene) {
  state_ = std::make_unique<State>(engine, document, std::move(fileLabel), scene);
  State& st = *state_;
  // The boundary for Fail, which destroys the scene's roots from this index on. Other code must
  // therefore add or remove no roots in this scene until the build is done.
  st.rootsBefore = scene.roots().size();
  ReadContext& ctx = st.ctx;
  // A scene that would load as nothing is a broken file (empty, misspelt), never an empty scene.
  if (!document.IsMap())
    ctx.Fail(AsData(document), "expected a scene: a map with 'objects:' and a list of objects");
  for (auto it = document.begin(); it != document.end(); ++it) {
    const std::string key = it->first.Scalar();
    if (std::find(kSceneKeys.begin(), kSceneKeys.end(), key) == kSceneKeys.end())
      ctx.Fail(AsData(it->first), "unknown scene key '" + key + "' (" + KnownKeys(kSceneKeys) + ")");
  }
  st.objects = document["objects"];
  if (!st.objects) ctx.Fail(AsData(document), "expected 'objects:' with a list of objects");
  // A bare 'objects:' parses as null and passes: count stays 0 and the first Step finishes without
  // building.
  if (!st.objects.IsNull() && !st.objects.IsSequence())
    ctx.Fail(AsData(st.objects), "expected a list of objects");
  st.count = st.objects.IsSequence() ? st.objects.size() : 0;
}

SceneBuild::~SceneBuild() = default;

// Counts top-level entries whatever their size: 3 of 12 gives 0.25. A failed build also reads 1,
// because Fail sets done_.
float SceneBuild::progress() const {
  if (done_ || !state_ || state_->count == 0) return 1;
  return static_cast<float>(state_->next) / static_cast<float>(state_->count);
}

void SceneBuild::Fail() {
  // Take away everything this file added, including the object that was half-built.
  const size_t rootsBefore = state_->rootsBefore;
  std::vector<GameObject*> added(scene_.roots().begin() + static_cast<std::ptrdiff_t>(rootsBefore),
                                 scene_.roots().end());
  for (GameObject* go : added) engine_.Destroy(go);
  engine_.ProcessDestroys();
  state_.reset();
  done_ = true;
}

// The budget is checked between top-level objects, which are not split. With 120 built, Step(50)
// stops at 170 or more, and a 200-object root takes it to 320 in one call. Step(0) builds nothing.
// After a failure the exception is not repeated: later calls return true.
bool SceneBuild::Step(size_t objects) {
  if (done_) return true;
  State& st = *state_;
  try {
    // Unwinding closes this scope before the catch block runs, so Fail works with the counter
    // already lowered.
    SceneLoader::BuildScope scope(engine_);
    const size_t start = st.builder.built();
    while (st.next < st.count && st.builder.built() - start < objects)
      st.built.push_back(&st.builder.Build(st.objects[st.next++], nullptr));
    if (st.next < st.count) return false;
    ResolveReferences(st.ctx, [&](const std::string& path) { return scene_.FindPath(path); });
  } catch (...) {
    Fail();
    throw;
  }
  for (GameObject* go : st.built) engine_.SettleActive(*go);
  state_.reset();
  done_ = true;
  return true;
}

GameObject& SceneLoader::LoadTemplate(Engine& engine, const std::filesystem::path& file) {
  const std::string label = file.string();
  return BuildTemplate(engine, ParseYamlFile(file, label), label);
}

GameObject& SceneLoader::BuildTemplate(Engine& engine, const YAML::Node& document, const std::string& label) {
  // One context per template, so its paths are resolved against its own root and not in the file
  // that uses it.
  ReadContext ctx(label, &engine.assets());
  GameObject* root = nullptr;
  Scene& prototypes = engine.prototypes();
  // Build can throw before root is assigned, so the catch block finds the half-built tree by its
  // place in the root list.
  const size_t rootsBefore = prototypes.roots().size();
  try {
    BuildScope scope(engine);
    Builder builder(engine, prototypes, ctx);
    root = &builder.Build(document, nullptr);
    // '.' gives the root itself; './Body/Propeller' and 'Body/Propeller' both search from the root
    // for the same descendant. A null result becomes an error in ResolveReferences.
    ResolveReferences(ctx, [&](const std::string& path) -> GameObject* {
      if (path == ".") return root;
      std::string_view p = path;
      if (p.starts_with("./")) p.remove_prefix(2);
      Transform* t = root->transform().Find(p);
      return t ? &t->gameObject() : nullptr;
    });
  } catch (...) {
    std::vector<GameObject*> added(prototypes.roots().begin() + static_cast<std::ptrdiff_t>(rootsBefore),
                                   prototypes.roots().end());
    for (GameObject* go : added) engine.Destroy(go);
    engine.ProcessDestroys();
    throw;
  }
  engine.SettleActive(*root);
  return *root;
}

}  // namespace engine
