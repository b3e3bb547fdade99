#pragma once
// Scene and template files (YAML).
//
// A scene file:                         A template file (Resources/<path>.yaml) is one object:
//   objects:                              name: Kamikaze
//     - name: Main Camera                 components:
//       tag: MainCamera                     - type: DroneBody
//       position: [0, 3, -10]                 propeller: Body/Propeller
//       rotation: [10, 0, 0]   # Euler    children:
//       components:                         - name: Body
//         - type: Camera                      children:
//           fieldOfView: 60                     - name: Propeller
//       children: [...]
//     - template: Drones/Kamikaze      # an instance of a template, with overrides
//       name: Drone
//       position: [0, 1, 0]
//       components:                    # fields set on the instance's first component of that
//         - type: DroneBody            # type (added when the instance has none)
//           price: 100
//
// Object keys: name, tag, layer, active, position, rotation, scale, components, children,
// template. References are paths: in a scene from a root ("Canvas/Pause/Resume"); in a template
// from the template's root ("." for the root itself, "Body/Propeller" for a descendant).
#include <yaml-cpp/yaml.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Engine;
class GameObject;
class Scene;

// A scene file's objects built a few at a time, so that a large scene can be built over several
// frames while another still runs (a background load). The objects go into scene, which should
// not run yet; references are resolved once the last object stands. A broken file throws
// DataError from the constructor or Step, with everything built so far taken away again.
class SceneBuild {
 public:
  SceneBuild(Engine& engine, const YAML::Node& document, std::string fileLabel, Scene& scene);
  ~SceneBuild();
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

  // Builds the next top-level objects until at least `objects` objects (template instances
  // counted whole) have been built in this call, or the file is done; true once it is done.
  bool Step(size_t objects);
  bool done() const { return done_; }
  // Top-level objects built over those in the file.
  float progress() const;

 private:
  class State;
  void Fail();
  Engine& engine_;
  Scene& scene_;
  std::unique_ptr<State> state_;
  bool done_ = false;
};

class SceneLoader {
 public:
  // Builds every object of a scene file into scene (not yet activated). Throws DataError.
  static void LoadScene(Engine& engine, const std::filesystem::path& file, Scene& scene);
  static void BuildScene(Engine& engine, const YAML::Node& document, const std::string& fileLabel,
                         Scene& scene);
  // Builds the template file's object as a prototype (inactive storage, never run). Throws DataError.
  static GameObject& LoadTemplate(Engine& engine, const std::filesystem::path& file);
  // The same from the file's parsed document (read ahead in the background).
  static GameObject& BuildTemplate(Engine& engine, const YAML::Node& document, const std::string& fileLabel);

 private:
  friend class SceneBuild;
  class Builder;
  struct BuildScope;
};

}  // namespace engine
